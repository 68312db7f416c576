/*
 * Starts a routine on each enable that waits out the duration and then deactivates the object it
 * runs on.
 */
#include "mobile/TimedDisable.h"

PLATFORM_REGISTER(Zorvik::TimedDisable, platform::Behaviour, FIELDS(duration), ROUTINES(disableAfter))

namespace Zorvik {

void TimedDisable::OnEnabled() {
    StartRoutine("disableAfter");
}

Routine TimedDisable::disableAfter() {
    co_await WaitSeconds(duration);
    gameObject().SetActive(false);
}

} // namespace Zorvik
