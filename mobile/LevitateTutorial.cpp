/*
 * Teaches levitation in three prompts: entry shows the first and registers a handler, the hub's
 * call records completion, and two chained routines time the rest. _inTutorial covers the first
 * prompt only, so the blackout check in OnUpdate does not act on the later ones. _completed keeps
 * a finished zone from starting again.
 */
#include "mobile/LevitateTutorial.h"

#include "hero/lifeControl.h"
#include "mobile/MsgDispatcher.h"
#include "mobile/PulsateEffect.h"
#include "mobile/RegKeys.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(Zorvik::LevitateTutorial, Zorvik::TutorialZone,
                  FIELDS(firstGroup, secondGroup, thirdGroup, pulsate, events, _inTutorial, _completed,
                         _lifeControl),
                  ROUTINES(_showSecondGroup, _showThirdGroup))

namespace Zorvik {

void LevitateTutorial::OnCreated() {
    if (removeWhenDone(RegKeys::LevitateTutorialCompleted)) _completed = true;
    _lifeControl = findLifeControl();
}

void LevitateTutorial::OnTriggerBegin(platform::Collider& other) {
    if (!isHero(other) || _completed || _inTutorial) return;
    firstGroup->SetActive(true);
    startHighlight(pulsate);
    _inTutorial = true;
    Ref<LevitateTutorial> self(this);
    events->SetItem(
        Messages::LevitatedObject,
        [self](GameObject* levitated, GameObject* unused) {
            if (LevitateTutorial* z = self.get()) z->onLevitated(levitated, unused);
        },
        Ref<Behaviour>(this));
}

void LevitateTutorial::onLevitated(GameObject*, GameObject*) {
    // After a blackout the handler is still in the slot, so a levitation that comes then stops
    // here.
    if (!_inTutorial) return;
    firstGroup->SetActive(false);
    stopHighlight(pulsate);
    events->ClearItemOf(Messages::LevitatedObject, this);
    _inTutorial = false;
    // Recorded before the remaining prompts, so leaving during them still counts as completed.
    platform::Preferences::SetInt(RegKeys::LevitateTutorialCompleted, 1);
    _completed = true;
    StartRoutine("_showSecondGroup");
}

Routine LevitateTutorial::_showSecondGroup() {
    secondGroup->SetActive(true);
    co_await WaitSeconds(3.f);
    secondGroup->SetActive(false);
    StartRoutine("_showThirdGroup");
}

Routine LevitateTutorial::_showThirdGroup() {
    thirdGroup->SetActive(true);
    co_await WaitSeconds(3.f);
    thirdGroup->SetActive(false);
    // The zone's own object goes last, about 6 s after the levitation: 3 s for each of the two
    // prompts.
    gameObject().SetActive(false);
}

void LevitateTutorial::OnUpdate() {
    if (!_inTutorial || !blackout(_lifeControl)) return;
    StopAllRoutines();
    firstGroup->SetActive(false);
    secondGroup->SetActive(false);
    thirdGroup->SetActive(false);
    stopHighlight(pulsate);
    _inTutorial = false;
    SetEnabled(false);
}

void LevitateTutorial::OnRemoved() {
    if (events) events->ClearItemOf(Messages::LevitatedObject, this);
}

} // namespace Zorvik
