/*
 * Polls "Jump" while _inTutorial is set, after OnCreated has switched updates off and the hero's
 * entry has called reveal().
 */
#include "mobile/JumpTutorial.h"

#include "hero/lifeControl.h"
#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::JumpTutorial, Zorvik::TutorialZone,
                  FIELDS(promptGroup, jumpBtnObj, _inTutorial, _lifeControl))

namespace Zorvik {

void JumpTutorial::OnCreated() {
    SetEnabled(false);
    removeWhenDone(RegKeys::JumpTutorialCompleted);
    _lifeControl = findLifeControl();
}

void JumpTutorial::OnTriggerBegin(platform::Collider& other) {
    if (isHero(other)) reveal(jumpBtnObj);
}

void JumpTutorial::OnUpdate() {
    if (!_inTutorial) return;
    // Tested before the blackout: with both in one frame, the zone completes instead of being set
    // aside.
    if (platform::TouchControls::GetButton("Jump"))
        complete(RegKeys::JumpTutorialCompleted, {&SavedGameData::Fields::jumpTutorActivated});
    else if (blackout(_lifeControl))
        setAside();
}

} // namespace Zorvik
