/*
 * Supplies the steps that concrete tutorial zones call from their own callbacks. A zone checks its
 * preference key, reveals its control, and later either sets the prompt aside or completes, which
 * stores the key. Completion also copies progress into the saved-game record when the zone names
 * record flags.
 */
#include "mobile/TutorialZone.h"

#include "hero/lifeControl.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/PulsateEffect.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(Zorvik::TutorialZone, platform::Behaviour, .NoFactory())

namespace Zorvik {

using platform::Preferences;

bool TutorialZone::keyDone(const char* key) {
    return Preferences::GetInt(key, 0) == 1;
}

bool TutorialZone::removeWhenDone(const char* key) {
    if (!keyDone(key)) return false;
    gameObject().SetActive(false);
    return true;
}

bool TutorialZone::isHero(const platform::Collider& other) {
    return other.gameObject().CompareTag("Player");
}

Ref<lifeControl> TutorialZone::findLifeControl() {
    GameObject* hero = GameObject::Find("Player");
    return hero ? hero->GetComponent<lifeControl>() : nullptr;
}

bool TutorialZone::blackout(const Ref<lifeControl>& life) {
    // Dereferences without a check, so callers must pass a reference that is set; findLifeControl
    // can return null.
    return life->noOneCanSee;
}

void TutorialZone::startHighlight(const Ref<PulsateEffect>& p) {
    if (p) p->start();
}

void TutorialZone::stopHighlight(const Ref<PulsateEffect>& p) {
    if (p) p->stop();
}

void TutorialZone::reveal(const Ref<GameObject>& control) {
    control->SetActive(true);
    promptGroup->SetActive(true);
    // The highlight is optional: an unset reference is skipped, whereas the control and
    // promptGroup must both be set.
    startHighlight(pulsate);
    _inTutorial = true;
    SetEnabled(true);
}

void TutorialZone::hidePrompt() {
    stopHighlight(pulsate);
    promptGroup->SetActive(false);
}

void TutorialZone::setAside() {
    hidePrompt();
    _inTutorial = false;
    SetEnabled(false);
}

void TutorialZone::complete(const char* key, std::initializer_list<RecordFlag> flags) {
    hidePrompt();
    _inTutorial = false;
    gameObject().SetActive(false);
    storeProgress(key, flags);
}

void TutorialZone::storeProgress(const char* key, std::initializer_list<RecordFlag> flags) {
    Preferences::SetInt(key, 1);
    // Without record flags only the preference key changes, so no sync is requested.
    if (flags.size() == 0) return;
    SavedGameData::Fields& record = SavedGameData::fields();
    for (RecordFlag f : flags)
        record.*f = true;
    // Raised after the flags are set, so a sync that follows finds them in the record.
    DataSyncWatcher::Instance()->shouldSync = true;
}

} // namespace Zorvik
