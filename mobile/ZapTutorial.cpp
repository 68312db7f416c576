/*
 * Runs a tutorial zone that reveals the zap button on entry, then polls that button each update
 * until a press stores the preference key and a saved-game flag.
 */
#include "mobile/ZapTutorial.h"

#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::ZapTutorial, Zorvik::TutorialZone, FIELDS(promptGroup, zapBtnObj, _inTutorial))

namespace Zorvik {

void ZapTutorial::OnCreated() {
    removeWhenDone(RegKeys::ZapTutorialCompleted);
    // Keeps per-frame polling off until reveal enables the component.
    SetEnabled(false);
}

void ZapTutorial::OnTriggerBegin(platform::Collider& other) {
    if (isHero(other)) reveal(zapBtnObj);
}

void ZapTutorial::OnUpdate() {
    if (_inTutorial && platform::TouchControls::GetButton("Zap"))
        complete(RegKeys::ZapTutorialCompleted, {&SavedGameData::Fields::zapTutorActivated});
}

} // namespace Zorvik
