#include "mobile/DetectEscapeKey.h"

PLATFORM_REGISTER(Zorvik::DetectEscapeKey, platform::Behaviour, FIELDS(promptObj, _canDetect),
                  METHODS(toggle), PLACEHOLDER())

namespace Zorvik {

void DetectEscapeKey::toggle(bool turnOn) {
    _canDetect = turnOn;
}

} // namespace Zorvik
