/*
 * Merges on-screen sticks and buttons with the device input behind one set of name lookups.
 * Controls register for a numeric handle and write through it; readers ask by name, and an axis
 * name with no stick falls through to the input module. Button writes become visible at
 * LatchInput, while an axis write can be read at once. Axes and buttons draw handles from one
 * counter that starts at 1, so 0 can mean failure. The static facade works on the module of the
 * current engine.
 */
#include "platform/input/TouchControls.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/runtime/Engine.h"

namespace platform {

InputModule& TouchControlsModule::device() const {
    // A missing input module throws instead of giving null, so the readers below can chain on the
    // result.
    auto* m = engine_.module<InputModule>();
    if (!m) throw std::logic_error("the input module is not linked");
    return *m;
}

void TouchControlsModule::LatchInput() {
    // Moves the presses and releases gathered since the last latch into held, down and up. An edge
    // lasts one frame, because the next latch overwrites it.
    for (auto& [id, b] : buttons_)
        b.state.Latch();
}

// axisByName_ and axes_ are kept in step, so at() on a found name cannot throw. A name held by the
// script gives back its existing handle and value; a name held by another stick yields 0.
int TouchControlsModule::RegisterAxis(const std::string& name, const Object* owner) {
    if (auto it = axisByName_.find(name); it != axisByName_.end() && axes_.at(it->second).scripted) {
        // A stick appearing under a name the script drives takes it over; the script then drives it.
        axes_.at(it->second).scripted = false;
        return it->second;
    }
    if (auto it = axisByName_.find(name); it != axisByName_.end()) {
        Debug::Error("on-screen axis \"" + name + "\" is already registered", owner);
        return 0;
    }
    int id = next_++;
    axes_[id] = VirtualAxis{name, 0, false};
    axisByName_[name] = id;
    return id;
}

void TouchControlsModule::UnregisterAxis(int handle) {
    auto it = axes_.find(handle);
    if (it == axes_.end()) return;
    // The name goes first, because it is read from the entry that the next line destroys.
    axisByName_.erase(it->second.name);
    axes_.erase(it);
}

void TouchControlsModule::SetAxis(int handle, float value) {
    // Writes through 0 or a handle already unregistered are dropped.
    if (auto it = axes_.find(handle); it != axes_.end()) it->second.value = value;
}

int TouchControlsModule::RegisterButton(const std::string& name) {
    int id = next_++;
    buttons_[id] = VirtualButton{name, {}};
    return id;
}

void TouchControlsModule::UnregisterButton(int handle) {
    buttons_.erase(handle);
}

void TouchControlsModule::SetButton(int handle, bool down) {
    if (auto it = buttons_.find(handle); it != buttons_.end()) it->second.state.Set(down);
}

float TouchControlsModule::Axis(std::string_view name) const {
    if (auto it = axisByName_.find(name); it != axisByName_.end()) return axes_.at(it->second).value;
    // Names only the on-screen layer knows ("RA_Horizontal") read 0 while no stick is registered.
    return device().HasAxis(name) ? device().Axis(name) : 0.f;
}

float TouchControlsModule::AxisRaw(std::string_view name) const {
    if (auto it = axisByName_.find(name); it != axisByName_.end()) return axes_.at(it->second).value;
    return device().HasAxis(name) ? device().AxisRaw(name) : 0.f;
}

bool TouchControlsModule::Button(std::string_view name) const {
    // Buttons sharing a name are combined: one held button is enough, and the device is asked only
    // when none is.
    for (const auto& [id, b] : buttons_)
        if (b.name == name && b.state.held) return true;
    return device().HasButton(name) || device().HasAxis(name) ? device().Button(name) : false;
}

bool TouchControlsModule::ButtonDown(std::string_view name) const {
    for (const auto& [id, b] : buttons_)
        if (b.name == name && b.state.down) return true;
    return device().HasButton(name) || device().HasAxis(name) ? device().ButtonDown(name) : false;
}

bool TouchControlsModule::ButtonUp(std::string_view name) const {
    // A release counts only when it leaves the name with no holder. With two buttons of one name,
    // lifting one while the other stays pressed sets up to true, but Button still reads true, so
    // the result is false.
    bool up = false;
    for (const auto& [id, b] : buttons_)
        if (b.name == name && b.state.up) up = true;
    if (device().HasButton(name) || device().HasAxis(name)) up = up || device().ButtonUp(name);
    return up && !Button(name);
}

void TouchControlsModule::ScriptAxis(const std::string& name, float value) {
    auto it = axisByName_.find(name);
    int id = it != axisByName_.end() ? it->second : RegisterAxis(name);
    // Inserting into a std::map leaves end() valid, so this still tells whether the entry is new.
    // A stick registered by a control keeps its owner and just takes the value.
    if (it == axisByName_.end()) axes_[id].scripted = true;
    axes_[id].value = value;
}

void TouchControlsModule::ScriptButton(const std::string& name, bool down) {
    auto it = scriptButtons_.find(name);
    // The script has one button of its own per name, made on first use, so releasing it does not
    // lift a press on another button of that name.
    int id = it != scriptButtons_.end() ? it->second : (scriptButtons_[name] = RegisterButton(name));
    SetButton(id, down);
}

// --- facade -------------------------------------------------------------------------------------------
TouchControlsModule& TouchControls::Module() {
    auto* m = Engine::Current().module<TouchControlsModule>();
    if (!m) throw std::logic_error("the input module is not linked");
    return *m;
}

float TouchControls::GetAxis(std::string_view name) {
    return Module().Axis(name);
}
float TouchControls::GetAxisRaw(std::string_view name) {
    return Module().AxisRaw(name);
}
bool TouchControls::GetButton(std::string_view name) {
    return Module().Button(name);
}
bool TouchControls::GetButtonDown(std::string_view name) {
    return Module().ButtonDown(name);
}
bool TouchControls::GetButtonUp(std::string_view name) {
    return Module().ButtonUp(name);
}
int TouchControls::RegisterAxis(const std::string& name, const Object* owner) {
    return Module().RegisterAxis(name, owner);
}
void TouchControls::UnregisterAxis(int handle) {
    Module().UnregisterAxis(handle);
}
void TouchControls::SetAxis(int handle, float value) {
    Module().SetAxis(handle, value);
}
bool TouchControls::AxisRegistered(std::string_view name) {
    return Module().HasAxis(name);
}
int TouchControls::RegisterButton(const std::string& name) {
    return Module().RegisterButton(name);
}
void TouchControls::UnregisterButton(int handle) {
    Module().UnregisterButton(handle);
}
void TouchControls::SetButton(int handle, bool down) {
    Module().SetButton(handle, down);
}
void TouchControls::SetAimAxis(const std::string& name, float value) {
    Module().aimAxes()[name] = value;
}
float TouchControls::GetAimAxis(std::string_view name) {
    auto& a = Module().aimAxes();
    // Unlike operator[], find adds no entry for a name that is merely read.
    auto it = a.find(name);
    return it == a.end() ? 0.f : it->second;
}

namespace {
// After the UI pointer dispatch (order -150), which presses on-screen buttons.
const bool kModule = ModuleRegistry::Add({"touch controls", ModuleOrder::TouchControls, [](Engine& e) {
                                              return std::make_unique<TouchControlsModule>(e);
                                          }});
} // namespace

} // namespace platform
