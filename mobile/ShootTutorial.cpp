/*
 * Reveals the shoot button when the hero enters the trigger, then polls the aiming stick every
 * update while the tutorial is on, testing for completion before the blackout.
 */
#include "mobile/ShootTutorial.h"

#include "hero/lifeControl.h"
#include "mobile/PulsateEffect.h"
#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::ShootTutorial, Zorvik::TutorialZone,
                  FIELDS(promptGroup, shootBtnObj, pulsate, _inTutorial, _lifeControl))

namespace Zorvik {

void ShootTutorial::OnCreated() {
    SetEnabled(false);
    removeWhenDone(RegKeys::ShootTutorialCompleted);
    _lifeControl = findLifeControl();
}

void ShootTutorial::OnTriggerBegin(platform::Collider& other) {
    if (isHero(other)) reveal(shootBtnObj);
}

void ShootTutorial::OnUpdate() {
    if (!_inTutorial) return;
    const Vector2 aim(platform::TouchControls::GetAxis("RA_Horizontal"),
                      platform::TouchControls::GetAxis("RA_Vertical"));
    // Compares squared lengths, 0.04 being 0.2 squared: (0.15, 0.15) gives 0.045 and completes
    // although neither axis reaches 0.2.
    if (aim.sqrMagnitude() > 0.04f)
        complete(RegKeys::ShootTutorialCompleted, {&SavedGameData::Fields::shootTutorActivated});
    else if (blackout(_lifeControl))
        setAside();
}

} // namespace Zorvik
