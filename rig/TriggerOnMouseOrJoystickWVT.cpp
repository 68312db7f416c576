/*
 * Collects the sticks once at start, then turns the first one's tap count into signals, with state
 * remembering whether the down signals have gone out.
 */
#include "rig/TriggerOnMouseOrJoystickWVT.h"

#include "rig/Joystick.h"

PLATFORM_REGISTER(TwinStick::TriggerOnMouseOrJoystickWVT, platform::Behaviour,
                  FIELDS(mouseDownSignals, mouseUpSignals, state, joysticks))

namespace TwinStick {

void TriggerOnMouseOrJoystickWVT::OnStart() {
    joysticks.clear();
    for (Joystick* j : platform::FindObjectsOfType<Joystick>())
        joysticks.emplace_back(j);
}

void TriggerOnMouseOrJoystickWVT::OnUpdate() {
    // A watched stick that has gone leaves nothing to watch.
    const Joystick* watched = joysticks.empty() ? nullptr : joysticks.front().get();
    if (!watched) return;
    const int n = watched->tapCount;
    // The latch makes counts of 0, 1, 2 raise the down signals once, at 1, and not again at 2.
    if (!state && n > 0) {
        mouseDownSignals.SendSignals(*this);
        state = true;
    } else if (n <= 0) {
        mouseUpSignals.SendSignals(*this);
        state = false;
    }
}

} // namespace TwinStick
