/*
 * Binds the base tutorial zone to the LevitatedObject slot and to a completion key whose stored
 * spelling differs from its constant, so use the constant.
 */
#include "mobile/ShootLevitatedTutorial.h"

#include "mobile/MsgDispatcher.h"
#include "mobile/PulsateEffect.h"
#include "mobile/RegKeys.h"

PLATFORM_REGISTER(Zorvik::ShootLevitatedTutorial, Zorvik::HubTutorialZone,
                  FIELDS(promptGroup, pulsate, promptGroup2, pulsate2, _pulsatePending, _inTutorial, events))

namespace Zorvik {

int ShootLevitatedTutorial::slot() const {
    return Messages::LevitatedObject;
}

const char* ShootLevitatedTutorial::key() const {
    return RegKeys::ShootLevitatedTutorialCompleted;
}

} // namespace Zorvik
