/*
 * Supplies the two values that set this tutorial apart from its base class: the PulledCrate slot
 * number and the preference key that marks completion.
 */
#include "mobile/PullTutorial.h"

#include "mobile/MsgDispatcher.h"
#include "mobile/PulsateEffect.h"
#include "mobile/RegKeys.h"

PLATFORM_REGISTER(Zorvik::PullTutorial, Zorvik::HubTutorialZone,
                  FIELDS(promptGroup, pulsate, promptGroup2, pulsate2, _pulsatePending, _inTutorial, events))

namespace Zorvik {

int PullTutorial::slot() const {
    return Messages::PulledCrate;
}

const char* PullTutorial::key() const {
    return RegKeys::PullTutorialCompleted;
}

} // namespace Zorvik
