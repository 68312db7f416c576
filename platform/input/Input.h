#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/runtime/EngineModule.h"

namespace platform {

// Keys by code. Letters and digits use their lower-case character codes; the rest are our own numbers.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Digit0 = '0',
    Digit9 = '9',
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Up = 256,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Mouse0 = 300,         // mouse buttons 0..6
    GamepadButton0 = 320, // gamepad buttons 0..19
};

// "a", "space", "escape", "left", "left shift", "mouse 0", "joystick button 3"...; nullopt when unknown.
std::optional<KeyCode> KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels from the bottom-left
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// One binding of a named axis (several bindings may share a name; the largest magnitude wins).
struct AxisBinding {
    std::string name;
    std::vector<KeyCode> negative, positive; // digital sources
    int gamepadAxis = -1;                    // analog source, or -1
    bool invert = false;
    float gravity = 3, sensitivity = 3, dead = 0.001f;
    bool snap = true;
    // Smoothed digital state, advanced once per frame.
    float value = 0;
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
};

// A pressed/released state whose edges are latched once per frame.
struct LatchedState {
    bool pending = false;                  // current state as written by a device or a script
    bool wentDown = false, wentUp = false; // since the previous latch
    bool held = false, down = false, up = false;
    void Set(bool on) {
        if (on && !pending) wentDown = true;
        if (!on && pending) wentUp = true;
        pending = on;
    }
    void Latch() {
        down = wentDown;
        up = wentUp;
        held = pending || wentDown; // a tap between two latches still reads as held for its frame
        wentDown = wentUp = false;
    }
};

// The device layer: keys, mouse, gamepad and touches, and the named axes and buttons of project.json.
class InputModule : public EngineModule {
public:
    explicit InputModule(Engine& engine);
    void LatchInput() override;

    // Writers (the script, the test driver, a future window): effective at the next latch.
    void SetKey(KeyCode key, bool down) { keys_[static_cast<int>(key)].Set(down); }
    void SetGamepadAxis(int axis, float value) { gamepadAxes_[axis] = value; }
    void SetMousePosition(Vector2 position) { mousePending_ = position; }
    // A scripted analog value for a named axis (value and raw), held until changed; nullopt clears it.
    void SetScriptedAxis(const std::string& name, std::optional<float> value);
    // A scripted source for a named button, held until released.
    void SetScriptedButton(const std::string& name, bool down) { scriptedButtons_[name].Set(down); }
    // Touches: a finger goes down (began), moves, or lifts (ended or cancelled).
    void SetTouch(int fingerId, TouchPhase phase, Vector2 position);

    // Readers, latched state of this frame.
    bool HasAxis(std::string_view name) const;
    bool HasButton(std::string_view name) const;
    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;
    const LatchedState& Key(KeyCode key) const;
    Vector2 mousePosition() const { return mouse_; }
    const std::vector<Touch>& touches() const { return touches_; }

    const std::vector<AxisBinding>& axes() const { return axes_; }

private:
    struct PendingTouch {
        Vector2 position;
        TouchPhase phase;
        bool moved = false;
    };
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    // One latched field (held, down or up) of a named button, from any of its sources.
    bool ButtonState(std::string_view name, bool LatchedState::*field) const;
    float AnalogOf(const AxisBinding& a) const;
    float DigitalOf(const AxisBinding& a) const;

    Engine& engine_;
    std::vector<AxisBinding> axes_;
    std::vector<ButtonBinding> buttons_;
    std::map<int, LatchedState> keys_;
    std::map<int, float> gamepadAxes_;
    std::map<std::string, float, std::less<>> scriptedAxes_;
    std::map<std::string, LatchedState, std::less<>> scriptedButtons_;
    Vector2 mousePending_, mouse_;
    std::map<int, PendingTouch> pendingTouches_;
    std::vector<Touch> touches_;
    mutable std::vector<std::string> warned_;
};

// Game code reads the device layer of the current engine through this facade.
class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Named buttons; an axis name reads as a button held while any of its keys is.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By key name ("escape", "o"); an unknown name logs an error and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index); // throws std::out_of_range outside 0..touchCount()-1
    static const std::vector<Touch>& touches();
    // The phone's back key (Escape here) went down this frame.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

    static InputModule& Module(); // of the current engine
};

} // namespace platform
