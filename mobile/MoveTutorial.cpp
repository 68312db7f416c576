#include "mobile/MoveTutorial.h"

#include <cmath>

#include "mobile/PulsateEffect.h"
#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::MoveTutorial, Zorvik::TutorialZone,
                  FIELDS(joystickObj, promptGroup, pulsate, btnsToHide, _inTutorial, _completed),
                  METHODS(startTutorial))

namespace Zorvik {

void MoveTutorial::OnCreated() {
    if (removeWhenDone(RegKeys::MoveTutorialCompleted)) {
        _completed = true;
        return;
    }
    for (const auto& b : btnsToHide)
        b->SetActive(false);
}

void MoveTutorial::startTutorial() {
    if (_inTutorial || _completed) return;
    reveal(joystickObj);
}

void MoveTutorial::OnUpdate() {
    if (!_inTutorial) return;
    if (std::fabs(platform::TouchControls::GetAxis("Horizontal")) >= 0.2f) {
        _completed = true;
        complete(RegKeys::MoveTutorialCompleted, {&SavedGameData::Fields::moveTutorActivated});
    }
}

} // namespace Zorvik
