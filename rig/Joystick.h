#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class ScreenTexture;
}

namespace TwinStick {

// The range over which a stick's knob rectangle moves.
struct Boundary {
    Vector2 min;
    Vector2 max;
    static void Reflect(platform::StructFields<Boundary>& f) {
        f("min", &Boundary::min);
        f("max", &Boundary::max);
    }
};

// An on-screen stick read from the raw touches, drawn as a screen-space picture. In stick mode the knob
// follows the finger inside the picture's rectangle; in pad mode the output is how far the finger has
// moved from where it came down inside the touch zone.
class Joystick : public Behaviour {
public:
    // Shared by all sticks. Held by handle: a list filled in one scene reads its sticks as absent after it.
    static std::vector<Ref<Joystick>> joysticks;
    static bool enumeratedJoysticks;
    static float tapTimeDelta;

    bool touchPad = false;
    Rect touchZone;
    float deadZone = 0;
    bool normalize = false;
    Vector2 position;
    int tapCount = 0;
    int lastFingerId = -1;
    float tapTimeWindow = 0;
    Vector2 fingerDownPos;
    Ref<platform::ScreenTexture> gui;
    Rect defaultRect;
    Boundary guiBoundary;
    Vector2 guiTouchOffset;
    Vector2 guiCenter;

    void OnCreated() override;
    void OnStart() override;
    void OnRemoved() override;
    void Disable();
    void ResetJoystick();
    bool IsFingerDown() const { return lastFingerId != -1; }
    void LatchedFinger(int fingerId);
    void OnUpdate() override;
};

} // namespace TwinStick
