#pragma once
#include <vector>

#include "platform/Prelude.h"
#include "rig/SignalSender.h"

namespace TwinStick {

class Joystick;

// Watches the tap count of the scene's first stick: raises the down signals when a touch begins and the
// up signals in every frame without a counted tap.
class TriggerOnMouseOrJoystickWVT : public Behaviour {
public:
    SignalSender mouseDownSignals;
    SignalSender mouseUpSignals;
    bool state = false;
    std::vector<Ref<Joystick>> joysticks;

    void OnStart() override;
    void OnUpdate() override;
};

} // namespace TwinStick
