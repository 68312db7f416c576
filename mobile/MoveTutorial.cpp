/*
 * Marks the tutorial as running when startTutorial() is called; calls made while it runs or after
 * completion change nothing.
 */
#include "mobile/MoveTutorial.h"

#include "mobile/PulsateEffect.h"

PLATFORM_REGISTER(Zorvik::MoveTutorial, platform::Behaviour,
                  FIELDS(joystickObj, promptGroup, pulsate, btnsToHide, _inTutorial, _completed),
                  METHODS(startTutorial), PLACEHOLDER())

namespace Zorvik {

void MoveTutorial::startTutorial() {
    if (_inTutorial || _completed) return;
    _inTutorial = true;
}

} // namespace Zorvik
