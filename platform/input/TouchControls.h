#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/runtime/EngineModule.h"

namespace platform {

class Object;

// The on-screen controls layer: sticks and buttons registered by name, read like device input, falling
// back to the device layer. Latches after the UI pointer dispatch so a button touched in a frame reads as
// pressed in that same frame.
class TouchControlsModule : public EngineModule {
public:
    explicit TouchControlsModule(Engine& engine) : engine_(engine) {}
    void LatchInput() override;

    // 0 (and a logged error naming `owner`) when a stick of that name is still registered.
    int RegisterAxis(const std::string& name, const Object* owner = nullptr);
    void UnregisterAxis(int handle);
    void SetAxis(int handle, float value);
    bool HasAxis(std::string_view name) const { return axisByName_.count(std::string(name)) != 0; }

    // Any number of buttons may share a name.
    int RegisterButton(const std::string& name);
    void UnregisterButton(int handle);
    void SetButton(int handle, bool down);

    float Axis(std::string_view name) const;
    float AxisRaw(std::string_view name) const;
    bool Button(std::string_view name) const;
    bool ButtonDown(std::string_view name) const;
    bool ButtonUp(std::string_view name) const;

    // Script and test driver: drive the stick of that name (registering one owned by the script when
    // none is), or a script-owned button of that name.
    void ScriptAxis(const std::string& name, float value);
    void ScriptButton(const std::string& name, bool down);

    // The aim pad's separate store.
    std::map<std::string, float, std::less<>>& aimAxes() { return aimAxes_; }

private:
    struct VirtualAxis {
        std::string name;
        float value = 0;
        bool scripted = false;
    };
    struct VirtualButton {
        std::string name;
        LatchedState state;
    };
    InputModule& device() const;
    Engine& engine_;
    int next_ = 1;
    std::map<int, VirtualAxis> axes_;
    std::map<std::string, int, std::less<>> axisByName_;
    std::map<int, VirtualButton> buttons_;
    std::map<std::string, int, std::less<>> scriptButtons_;
    std::map<std::string, float, std::less<>> aimAxes_;
};

// Facade for game code.
class TouchControls {
public:
    // The stick registered under the name while it is deflected, else the device axis (also while the
    // stick rests at 0). A stick's value passes through unchanged, so full deflection reads exactly +-1
    // and its raw value is its value.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Down when the device button or any on-screen button of that name is.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static int RegisterAxis(const std::string& name, const Object* owner = nullptr);
    static void UnregisterAxis(int handle);
    static void SetAxis(int handle, float value);
    static bool AxisRegistered(std::string_view name);
    static int RegisterButton(const std::string& name);
    static void UnregisterButton(int handle);
    static void SetButton(int handle, bool down);

    // The aim pad's store, separate from the sticks; 0 for a name never written.
    static void SetAimAxis(const std::string& name, float value);
    static float GetAimAxis(std::string_view name);

    static TouchControlsModule& Module();
};

} // namespace platform
