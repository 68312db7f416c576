/*
 * Runs a two-step tutorial zone: the hero's entry puts a handler into the hub slot, the hub's call
 * moves the zone on to its second prompt, and a button poll in OnUpdate completes it. _inTutorial
 * gates both the handler and the poll, so neither acts while it is false.
 */
#include "mobile/HubTutorialZone.h"

#include "mobile/MsgDispatcher.h"
#include "mobile/PulsateEffect.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::HubTutorialZone, Zorvik::TutorialZone, .NoFactory())

namespace Zorvik {

void HubTutorialZone::OnCreated() {
    gameObject().SetActive(false);
}

void HubTutorialZone::OnTriggerBegin(platform::Collider& other) {
    if (!isHero(other)) return;
    promptGroup->SetActive(true);
    startHighlight(pulsate);
    _inTutorial = true;
    // The handler tests this reference at each call, so a call that finds it empty does nothing.
    Ref<HubTutorialZone> self(this);
    events->SetItem(
        slot(),
        [self](GameObject* levitated, GameObject* unused) {
            if (HubTutorialZone* z = self.get()) z->onLevitated(levitated, unused);
        },
        Ref<Behaviour>(this));
}

void HubTutorialZone::onLevitated(GameObject*, GameObject*) {
    if (!_inTutorial) return;
    hidePrompt();
    promptGroup2->SetActive(true);
    _pulsatePending = true;
    events->ClearItemOf(slot(), this);
    SetEnabled(true);
}

void HubTutorialZone::OnUpdate() {
    // Handled before the button check, so a completion in the same frame also stops the highlight
    // started here.
    if (_pulsatePending) {
        _pulsatePending = false;
        startHighlight(pulsate2);
    }
    if (!_inTutorial) return;
    if (platform::TouchControls::GetButton("Trigger") || platform::TouchControls::GetButton("Grab")) {
        // Completed before any levitation, the first prompt is still up, and the slot still holds this
        // zone's handler: both go too.
        stopHighlight(pulsate2);
        promptGroup2->SetActive(false);
        if (events) events->ClearItemOf(slot(), this);
        complete(key());
    }
}

void HubTutorialZone::OnRemoved() {
    if (events) events->ClearItemOf(slot(), this);
}

} // namespace Zorvik
