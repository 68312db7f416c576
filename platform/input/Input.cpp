/*
 * Turns raw key, mouse, gamepad and touch state into named axes and buttons that game code reads
 * frame by frame. The constructor loads the bindings from project.json, LatchInput then fixes the
 * frame's keys, pointer, smoothed axis values and touch list, and the static Input functions read
 * the result through the current engine's module. Scripted and gamepad axis values stand outside
 * that latch and are looked up at the moment of the query. The input script actions at the end
 * check a JSON entry first and then feed it into the same module, or into the touch controls, so
 * scripted and real input share one path.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/TouchControls.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/Reflect.h"

namespace platform {
namespace {

struct NamedKey {
    const char* name;
    KeyCode key;
};
// Row order matters where a key has two names. KeyFromName accepts both "return" and "enter", but
// KeyName stops at the first row with a matching key, so Return is written back as "return".
constexpr NamedKey kNamedKeys[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
};
// Exclusive upper bounds: mouse names run from "mouse 0" to "mouse 6" and gamepad names from
// "joystick button 0" to "joystick button 19". The name lookups in both directions and the mouse
// queries share these limits.
constexpr int kMouseButtons = 7, kGamepadButtons = 20;

// Parses the decimal digits after the prefix and accepts 0 up to limit - 1. The limit is tested
// after each digit, so n cannot overflow however long the name is: "mouse 12" with limit 7 reaches
// 1, then 12, and is rejected. A bare prefix or a non-digit also gives nullopt, while leading
// zeros pass, so "mouse 03" gives 3.
std::optional<int> TrailingNumber(std::string_view name, std::string_view prefix, int limit) {
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) return std::nullopt;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        if (n >= limit) return std::nullopt;
    }
    return n;
}

} // namespace

// Names must match exactly and in lower case: "a" is found, but "A" passes through every lookup
// and ends as nullopt.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        // The cast works because letter and digit key codes equal their character codes. KeyName
        // relies on the same rule in the other direction.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) return k.key;
    if (auto n = TrailingNumber(name, "mouse ", kMouseButtons))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + *n);
    if (auto n = TrailingNumber(name, "joystick button ", kGamepadButtons))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::GamepadButton0) + *n);
    return std::nullopt;
}

// Inverse of KeyFromName for the keys it can name. The final "none" is for display only, since
// KeyFromName does not accept it.
std::string KeyName(KeyCode key) {
    int k = static_cast<int>(key);
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
    for (const auto& n : kNamedKeys)
        if (n.key == key) return n.name;
    if (k >= static_cast<int>(KeyCode::Mouse0) && k < static_cast<int>(KeyCode::Mouse0) + kMouseButtons)
        return "mouse " + std::to_string(k - static_cast<int>(KeyCode::Mouse0));
    if (k >= static_cast<int>(KeyCode::GamepadButton0) &&
        k < static_cast<int>(KeyCode::GamepadButton0) + kGamepadButtons)
        return "joystick button " + std::to_string(k - static_cast<int>(KeyCode::GamepadButton0));
    return "none";
}

// --- project.json "input" section ---------------------------------------------------------------------
namespace {

// Carries the file and the position inside it, so each failure can say where the bad entry is, for
// example "input.axes[2].name: expected a name" after the file path.
struct SectionReader {
    std::string file;
    std::string where;
    [[noreturn]] void Fail(const std::string& why) const {
        throw LoadError(file + ": " + where + ": " + why);
    }
    // The type test is passed as a pointer to a Json member function, so one method serves strings
    // and booleans. The path is extended only just before Fail throws, which leaves it intact for
    // later checks by the same reader.
    const Json& Need(const Json& o, const char* key, bool (Json::*is)() const, const char* what) {
        if (!o.contains(key) || !(o[key].*is)()) {
            where += std::string(".") + key;
            Fail(std::string("expected ") + what);
        }
        return o[key];
    }
    // A missing key yields the fallback, and the constructor passes the binding's own default
    // there, so an omitted setting stays as it was. Zero is accepted, negative values are not.
    float Number(const Json& o, const char* key, float fallback) const {
        if (!o.contains(key)) return fallback;
        if (!o[key].is_number()) Fail(std::string("\"") + key + "\" expected a number");
        std::optional<float> v = NumberAs<float>(o[key]);
        if (!v || *v < 0) Fail(std::string("\"") + key + "\" must be a finite number from 0");
        return *v;
    }
    // Accepts one name or a list of names. A missing key gives an empty vector rather than an
    // error, so the caller decides whether having no keys is allowed.
    std::vector<KeyCode> Keys(const Json& o, const char* key) const {
        std::vector<KeyCode> out;
        if (!o.contains(key)) return out;
        const Json& v = o[key];
        auto one = [&](const Json& n) {
            if (!n.is_string()) Fail(std::string("\"") + key + "\" expected key names");
            auto k = KeyFromName(n.get<std::string>());
            if (!k) Fail(std::string("\"") + key + "\": unknown key \"" + n.get<std::string>() + "\"");
            out.push_back(*k);
        };
        if (v.is_array())
            for (const auto& n : v)
                one(n);
        else
            one(v);
        return out;
    }
};

// Rejects fields outside the allowed list, so a misspelled "sensitivty" stops the load instead of
// silently leaving the default in place.
void CheckKeys(const SectionReader& r, const Json& o, std::initializer_list<const char*> allowed) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }) ==
            allowed.end())
            r.Fail("unknown key \"" + it.key() + "\"");
}

} // namespace

// Without an "input" section both binding lists stay empty and only scripted axes and buttons can
// be found. A malformed section throws LoadError. Names are not checked for duplicates, because
// several bindings with one name are combined when they are read.
InputModule::InputModule(Engine& engine) : engine_(engine) {
    const Json& raw = engine.project().raw;
    if (!raw.is_object() || !raw.contains("input")) return;
    SectionReader r{engine.project().dataRoot + "/project.json", "input"};
    const Json& section = raw["input"];
    if (!section.is_object()) r.Fail("expected an object with \"axes\" and \"buttons\"");
    CheckKeys(r, section, {"axes", "buttons"});
    if (section.contains("axes")) {
        if (!section["axes"].is_array()) r.Fail("\"axes\" expected a list");
        for (size_t i = 0; i < section["axes"].size(); ++i) {
            const Json& a = section["axes"][i];
            // Each entry gets its own reader so that errors carry its index, counted from 0.
            SectionReader ar{r.file, "input.axes[" + std::to_string(i) + "]"};
            if (!a.is_object()) ar.Fail("expected an object");
            CheckKeys(ar, a,
                      {"name", "negative", "positive", "gamepadAxis", "invert", "gravity", "sensitivity",
                       "dead", "snap"});
            AxisBinding b;
            b.name = ar.Need(a, "name", &Json::is_string, "a name").get<std::string>();
            b.negative = ar.Keys(a, "negative");
            b.positive = ar.Keys(a, "positive");
            if (a.contains("gamepadAxis")) {
                // The integer test comes first, then the conversion checks that the value fits an
                // int. A negative index is refused because a negative gamepadAxis in a binding
                // means that it has none.
                std::optional<int> axis =
                    a["gamepadAxis"].is_number_integer() ? NumberAs<int>(a["gamepadAxis"]) : std::nullopt;
                if (!axis || *axis < 0) ar.Fail("\"gamepadAxis\" expected an axis index from 0");
                b.gamepadAxis = *axis;
            }
            if (a.contains("invert"))
                b.invert = ar.Need(a, "invert", &Json::is_boolean, "true or false").get<bool>();
            if (a.contains("snap"))
                b.snap = ar.Need(a, "snap", &Json::is_boolean, "true or false").get<bool>();
            b.gravity = ar.Number(a, "gravity", b.gravity);
            b.sensitivity = ar.Number(a, "sensitivity", b.sensitivity);
            b.dead = ar.Number(a, "dead", b.dead);
            if (b.negative.empty() && b.positive.empty() && b.gamepadAxis < 0)
                ar.Fail("an axis needs \"negative\"/\"positive\" keys or a \"gamepadAxis\"");
            axes_.push_back(std::move(b));
        }
    }
    if (section.contains("buttons")) {
        if (!section["buttons"].is_array()) r.Fail("\"buttons\" expected a list");
        for (size_t i = 0; i < section["buttons"].size(); ++i) {
            const Json& a = section["buttons"][i];
            SectionReader br{r.file, "input.buttons[" + std::to_string(i) + "]"};
            if (!a.is_object()) br.Fail("expected an object");
            CheckKeys(br, a, {"name", "keys"});
            ButtonBinding b;
            b.name = br.Need(a, "name", &Json::is_string, "a name").get<std::string>();
            b.keys = br.Keys(a, "keys");
            // Catches both a missing "keys" field and an empty list, since Keys returns an empty
            // vector for either.
            if (b.keys.empty()) br.Fail("a button needs \"keys\"");
            buttons_.push_back(std::move(b));
        }
    }
}

// A value overrides all bindings of that name from the next query on, without waiting for
// LatchInput. Passing 0 is not the same as passing nullopt: 0 holds the axis still, nullopt hands
// it back to the keys and the gamepad.
void InputModule::SetScriptedAxis(const std::string& name, std::optional<float> value) {
    if (value)
        scriptedAxes_[name] = *value;
    else
        scriptedAxes_.erase(name);
}

// Records what a finger did since the last latch; LatchInput later decides which phase is
// reported. A new Began replaces whatever was pending for that finger.
void InputModule::SetTouch(int fingerId, TouchPhase phase, Vector2 position) {
    auto it = pendingTouches_.find(fingerId);
    if (phase == TouchPhase::Began) {
        pendingTouches_[fingerId] = PendingTouch{position, TouchPhase::Began, false};
        return;
    }
    if (it == pendingTouches_.end()) return; // a finger that never went down
    it->second.position = position;
    // A move sets only the flag and leaves the phase alone, so a Began that has not been latched
    // yet is not lost.
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
        it->second.moved = true;
    else
        it->second.phase = phase;
}

// Meant to run once per frame. A second call in the same frame would move the axes by another step
// and turn touches that had just begun into stationary ones.
void InputModule::LatchInput() {
    // Keys must be latched before the axes are updated, because DigitalOf reads their held state
    // through Key.
    for (auto& [k, s] : keys_)
        s.Latch();
    for (auto& [n, s] : scriptedButtons_)
        s.Latch();
    mouse_ = mousePending_;
    // Digital axes move toward their keys' target once per frame, in real (unscaled) time, so menus
    // still respond while the game is paused.
    float dt = static_cast<float>(engine_.time().unscaledDeltaTime);
    for (auto& a : axes_) {
        // An axis without keys has nothing to smooth; its reading comes from AnalogOf alone.
        if (a.negative.empty() && a.positive.empty()) continue;
        float target = DigitalOf(a);
        // With snap, reversing direction starts from zero instead of first working off the old
        // value. At value 0.8, target -1, sensitivity 3 and dt 0.1, the new value is -0.3; without
        // snap it would be 0.5.
        if (a.snap && target != 0 && a.value != 0 && Mathf::Sign(target) != Mathf::Sign(a.value)) a.value = 0;
        // Sensitivity is the speed toward a pressed direction and gravity the speed back to rest,
        // both in units per second. MoveTowards stops at its target, so 0.2 with gravity 3 and dt
        // 0.1 lands on 0 and does not swing past it.
        a.value = target != 0 ? Mathf::MoveTowards(a.value, target, a.sensitivity * dt)
                              : Mathf::MoveTowards(a.value, 0, a.gravity * dt);
    }
    // Touches: each reports its began and its end once; between them it moved or stayed.
    // Fingers still down since the last latch; one that lifted then and goes down again has begun anew.
    std::map<int, Vector2> previous;
    // The old positions must be copied out before touches_ is cleared, as they provide both the
    // movement since the last frame and the test for whether a finger is new.
    for (const auto& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
            previous[t.fingerId] = t.position;
    touches_.clear();
    for (auto it = pendingTouches_.begin(); it != pendingTouches_.end();) {
        PendingTouch& p = it->second;
        Touch t;
        t.fingerId = it->first;
        t.position = p.position;
        auto prev = previous.find(it->first);
        bool known = prev != previous.end();
        // Movement is measured from latch to latch, however many updates came between: from (100,
        // 200) to (110, 195) gives (10, -5). A finger with no previous position reports zero.
        t.deltaPosition = known ? p.position - prev->second : Vector2();
        if (p.phase == TouchPhase::Began && !known) {
            t.phase = TouchPhase::Began;
        } else if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Cancelled) {
            t.phase = p.phase;
        } else {
            t.phase = p.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Cleared at each latch, so a finger that receives no further update is reported as
        // stationary next frame.
        p.moved = false;
        touches_.push_back(t);
        // A finished touch stays in touches_ for this frame but leaves the pending map, so the
        // next latch drops it. The loop advances through the iterator that erase returns, because
        // the erased one is no longer valid.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
            it = pendingTouches_.erase(it);
        else {
            if (p.phase == TouchPhase::Began) p.phase = TouchPhase::Stationary;
            ++it;
        }
    }
}

// Adds 1 for each held positive key and subtracts 1 for each held negative key, then clamps. One
// key on each side cancels to 0, while two positive keys against one negative give 2 - 1 = 1.
float InputModule::DigitalOf(const AxisBinding& a) const {
    float v = 0;
    for (KeyCode k : a.positive)
        if (Key(k).held) v += 1;
    for (KeyCode k : a.negative)
        if (Key(k).held) v -= 1;
    v = Mathf::Clamp(v, -1.f, 1.f);
    return a.invert ? -v : v;
}

// An axis that has no stored value reads as 0. The dead zone cuts without rescaling: with dead
// 0.2, a stick at 0.19 gives 0 and one at 0.21 gives 0.21.
float InputModule::AnalogOf(const AxisBinding& a) const {
    if (a.gamepadAxis < 0) return 0;
    auto it = gamepadAxes_.find(a.gamepadAxis);
    float v = it == gamepadAxes_.end() ? 0.f : Mathf::Clamp(it->second, -1.f, 1.f);
    if (std::fabs(v) < a.dead) v = 0;
    return a.invert ? -v : v;
}

// A scripted axis counts even without a binding, for as long as its value is set. Asking here logs
// nothing, unlike reading an unknown axis.
bool InputModule::HasAxis(std::string_view name) const {
    return scriptedAxes_.count(name) ||
           std::any_of(axes_.begin(), axes_.end(), [&](const AxisBinding& a) { return a.name == name; });
}

bool InputModule::HasButton(std::string_view name) const {
    return scriptedButtons_.count(name) ||
           std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const ButtonBinding& b) { return b.name == name; });
}

// Queries tend to run every frame, so each kind and name pair is logged only the first time. The
// kind is part of the key, so an axis and a button with the same unknown name each get their own
// message.
void InputModule::WarnUnknown(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Debug::Error(std::string(kind) + " \"" + std::string(name) + "\" is not set up in project.json");
}

namespace {
// Compares by magnitude but keeps the sign. On a tie the first argument wins, so Larger(1, -1) is
// 1.
float Larger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}
} // namespace

// Goes through all bindings of the name and keeps the strongest reading: smoothed keys at 0.4 and
// a stick at -0.7 give -0.7. A scripted value is returned as stored, past smoothing, dead zone and
// invert. An unknown name reads as 0.
float InputModule::Axis(std::string_view name) const {
    if (auto s = scriptedAxes_.find(name); s != scriptedAxes_.end()) return s->second;
    bool found = false;
    float v = 0;
    for (const auto& a : axes_) {
        if (a.name != name) continue;
        found = true;
        // The dead zone is applied to the reading only. The stored value keeps moving, so it can
        // grow out of the dead zone over several frames.
        float smoothed = std::fabs(a.value) < a.dead ? 0.f : a.value;
        v = Larger(Larger(v, smoothed), AnalogOf(a));
    }
    if (!found) WarnUnknown("input axis", name);
    return v;
}

// Uses the keys' target directly, so a pressed key gives its full -1 or 1 while Axis may still be
// climbing. The gamepad part is the same as in Axis, dead zone and invert included.
float InputModule::AxisRaw(std::string_view name) const {
    if (auto s = scriptedAxes_.find(name); s != scriptedAxes_.end()) return s->second;
    bool found = false;
    float v = 0;
    for (const auto& a : axes_) {
        if (a.name != name) continue;
        found = true;
        v = Larger(Larger(v, DigitalOf(a)), AnalogOf(a));
    }
    if (!found) WarnUnknown("input axis", name);
    return v;
}

namespace {
// Every key that feeds a named button: its bindings, and the keys of an axis of that name.
template <class Fn>
bool AnyKeyOf(const std::vector<ButtonBinding>& buttons, const std::vector<AxisBinding>& axes,
              std::string_view name, bool& found, Fn&& test) {
    // Once a key passes, the remaining tests are skipped, but the loops go on. The found flag is
    // only ever set to true here, so a match the caller already had is kept.
    bool any = false;
    for (const auto& b : buttons)
        if (b.name == name) {
            found = true;
            for (KeyCode k : b.keys)
                any = any || test(k);
        }
    for (const auto& a : axes)
        if (a.name == name) {
            found = true;
            for (KeyCode k : a.positive)
                any = any || test(k);
            for (KeyCode k : a.negative)
                any = any || test(k);
        }
    return any;
}
} // namespace

// The member pointer picks held, down or up, so the three public queries share one lookup. One
// source with the flag set is enough, even if another source of the name already holds it. An axis
// name works too, through its positive and negative keys.
bool InputModule::ButtonState(std::string_view name, bool LatchedState::*field) const {
    auto s = scriptedButtons_.find(name);
    bool found = s != scriptedButtons_.end();
    bool v = found && (s->second.*field);
    v = AnyKeyOf(buttons_, axes_, name, found, [&](KeyCode k) { return Key(k).*field; }) || v;
    if (!found) WarnUnknown("input button", name);
    return v;
}

bool InputModule::Button(std::string_view name) const {
    return ButtonState(name, &LatchedState::held);
}

bool InputModule::ButtonDown(std::string_view name) const {
    return ButtonState(name, &LatchedState::down);
}

bool InputModule::ButtonUp(std::string_view name) const {
    // Released this frame, and no other source of the name still holds it.
    return ButtonState(name, &LatchedState::up) && !Button(name);
}

// Looks up with find so that a query never adds an entry. Keys without an entry share one default
// state, which is static so that the returned reference stays valid.
const LatchedState& InputModule::Key(KeyCode key) const {
    static const LatchedState kNone;
    auto it = keys_.find(static_cast<int>(key));
    return it == keys_.end() ? kNone : it->second;
}

// --- facade -------------------------------------------------------------------------------------------
InputModule& Input::Module() {
    // Fetched anew on each call, so the facade follows whichever engine is current. A missing
    // module throws here, whereas the script actions use CurrentModule and quietly do nothing.
    auto* m = Engine::Current().module<InputModule>();
    if (!m) throw std::logic_error("the input module is not linked");
    return *m;
}

float Input::GetAxis(std::string_view name) {
    return Module().Axis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return Module().AxisRaw(name);
}
bool Input::GetButton(std::string_view name) {
    return Module().Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Module().ButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Module().ButtonUp(name);
}
bool Input::GetKey(KeyCode key) {
    return Module().Key(key).held;
}
bool Input::GetKeyDown(KeyCode key) {
    return Module().Key(key).down;
}
bool Input::GetKeyUp(KeyCode key) {
    return Module().Key(key).up;
}

namespace {
// Logs on every call with an unknown name, unlike WarnUnknown, and the callers then return false.
// GetKey("Space") ends up here because names are lower case.
std::optional<KeyCode> NamedKeyOrError(std::string_view name) {
    auto k = KeyFromName(name);
    if (!k) Debug::Error("unknown key name \"" + std::string(name) + "\"");
    return k;
}
} // namespace

bool Input::GetKey(std::string_view name) {
    auto k = NamedKeyOrError(name);
    return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
    auto k = NamedKeyOrError(name);
    return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
    auto k = NamedKeyOrError(name);
    return k && GetKeyUp(*k);
}

namespace {
// Does no range check of its own. Callers must test the button first, or the sum would land on a
// key code outside the mouse range.
KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
} // namespace

// The range tests stand before the lookup, so a button such as -1 or 7 is simply not pressed and
// raises no error.
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && GetKeyUp(MouseKey(button));
}
Vector3 Input::mousePosition() {
    Vector2 p = Module().mousePosition();
    return Vector3(p.x, p.y, 0);
}
int Input::touchCount() {
    return static_cast<int>(Module().touches().size());
}
// The index is a place in this frame's list, not a finger id. When an earlier touch ends, the
// later ones move up, so follow a finger across frames by its fingerId.
Touch Input::GetTouch(int index) {
    const auto& t = Module().touches();
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " of " + std::to_string(t.size()));
    return t[static_cast<size_t>(index)];
}
// LatchInput clears and refills the list each time, so copy what has to outlast the frame instead
// of keeping references into it.
const std::vector<Touch>& Input::touches() {
    return Module().touches();
}

// --- registration and script actions --------------------------------------------------------------------
namespace {

// The constant exists for its initializer, which registers the module's factory during static
// initialization. The module itself is built only when that factory is called with an engine.
const bool kModule = ModuleRegistry::Add(
    {"input", ModuleOrder::Input, [](Engine& e) { return std::make_unique<InputModule>(e); }});

// The field is optional. An entry without it takes the same route as "touch", because FromDevice
// is true only for "device".
std::string CheckSource(const Json& e) {
    if (!e.contains("source")) return "";
    if (!e["source"].is_string() || (e["source"] != "touch" && e["source"] != "device"))
        return "\"source\" is \"touch\" or \"device\"";
    return "";
}
// [x, y] in pixels, each a number a float holds.
bool IsPoint(const Json& p) {
    return p.is_array() && p.size() == 2 && NumberAs<float>(p[0]) && NumberAs<float>(p[1]);
}
// Dereferences both conversions unchecked, so IsPoint must have accepted the value first.
Vector2 PointOf(const Json& p) {
    return Vector2(*NumberAs<float>(p[0]), *NumberAs<float>(p[1]));
}
bool FromDevice(const Json& e) {
    return e.contains("source") && e["source"] == "device";
}

// Gives null both when no engine is current and when the engine lacks the module, so callers need
// a single test.
template <class M> M* CurrentModule() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->module<M>() : nullptr;
}

std::optional<TouchPhase> PhaseFromName(const std::string& n) {
    if (n == "began") return TouchPhase::Began;
    if (n == "moved") return TouchPhase::Moved;
    if (n == "stationary") return TouchPhase::Stationary;
    if (n == "ended") return TouchPhase::Ended;
    if (n == "cancelled") return TouchPhase::Cancelled;
    return std::nullopt;
}

// The first function checks an entry and returns a message for a bad one; the second applies it.
// The second dereferences its conversions without testing them, so it may run only on entries that
// passed the check. The other actions below are built the same way.
const bool kAxisAction =
    InputScript::RegisterAction({"axis",
                                 [](const Json& e) -> std::string {
                                     if (!e["axis"].is_string()) return "\"axis\" takes an axis name";
                                     std::optional<float> value =
                                         e.contains("value") ? NumberAs<float>(e["value"]) : std::nullopt;
                                     if (!value || std::fabs(*value) > 1)
                                         return "\"axis\" needs a \"value\" from -1 to 1";
                                     return CheckSource(e);
                                 },
                                 [](const Json& e) {
                                     std::string name = e["axis"].get<std::string>();
                                     float v = *NumberAs<float>(e["value"]);
                                     // A device entry overrides the axis in InputModule, and any
                                     // other goes through the touch controls. The device override
                                     // lasts until it is set again: a later "value" of 0 holds the
                                     // axis at 0 and does not release it to the keys.
                                     if (FromDevice(e)) {
                                         if (auto* m = CurrentModule<InputModule>())
                                             m->SetScriptedAxis(name, v);
                                     } else if (auto* t = CurrentModule<TouchControlsModule>()) {
                                         t->ScriptAxis(name, v);
                                     }
                                 }});

const bool kButtonAction =
    InputScript::RegisterAction({"button",
                                 [](const Json& e) -> std::string {
                                     if (!e["button"].is_string()) return "\"button\" takes a button name";
                                     if (!e.contains("down") || !e["down"].is_boolean())
                                         return "\"button\" needs \"down\": true or false";
                                     return CheckSource(e);
                                 },
                                 [](const Json& e) {
                                     std::string name = e["button"].get<std::string>();
                                     bool down = e["down"].get<bool>();
                                     // Same split as for axes: only "device" writes to InputModule
                                     // directly.
                                     if (FromDevice(e)) {
                                         if (auto* m = CurrentModule<InputModule>())
                                             m->SetScriptedButton(name, down);
                                     } else if (auto* t = CurrentModule<TouchControlsModule>()) {
                                         t->ScriptButton(name, down);
                                     }
                                 }});

const bool kKeyAction = InputScript::RegisterAction(
    {"key",
     [](const Json& e) -> std::string {
         // The name is resolved once here and again when the entry is applied, which is why the
         // second lookup can be dereferenced directly.
         if (!e["key"].is_string() || !KeyFromName(e["key"].get<std::string>()))
             return "\"key\" takes a key name such as \"space\", \"left\" or \"a\"";
         if (!e.contains("down") || !e["down"].is_boolean()) return "\"key\" needs \"down\": true or false";
         return CheckSource(e);
     },
     [](const Json& e) {
         if (auto* m = CurrentModule<InputModule>())
             m->SetKey(*KeyFromName(e["key"].get<std::string>()), e["down"].get<bool>());
     }});

// {"frame": n, "touch": fingerId, "phase": "began"|"moved"|"ended"|"cancelled", "position": [x, y]}
const bool kTouchAction = InputScript::RegisterAction(
    {"touch",
     [](const Json& e) -> std::string {
         std::optional<int> finger =
             e["touch"].is_number_integer() ? NumberAs<int>(e["touch"]) : std::nullopt;
         if (!finger || *finger < 0) return "\"touch\" takes a finger id from 0";
         if (!e.contains("phase") || !e["phase"].is_string() || !PhaseFromName(e["phase"].get<std::string>()))
             return "\"touch\" needs a \"phase\": began, moved, stationary, ended or cancelled";
         // A missing position becomes a null Json, which IsPoint rejects, so one test covers both
         // cases. The position is required for every phase, including ended and cancelled.
         const Json& p = e.contains("position") ? e["position"] : Json();
         if (!IsPoint(p)) return "\"touch\" needs a \"position\": [x, y] in pixels from the bottom-left";
         return "";
     },
     [](const Json& e) {
         // SetTouch ignores a finger it does not know, so a script has to send "began" before any
         // other phase of that finger.
         if (auto* m = CurrentModule<InputModule>())
             m->SetTouch(*NumberAs<int>(e["touch"]), *PhaseFromName(e["phase"].get<std::string>()),
                         PointOf(e["position"]));
     }});

// {"frame": n, "mouse": [x, y]} moves the pointer; mouse buttons are keys ("mouse 0").
const bool kMouseAction = InputScript::RegisterAction(
    {"mouse",
     [](const Json& e) -> std::string {
         // IsPoint wants exactly two numbers, so [10] and [10, 20, 0] are both turned down here.
         const Json& p = e["mouse"];
         if (!IsPoint(p)) return "\"mouse\" takes a position [x, y] in pixels from the bottom-left";
         return "";
     },
     [](const Json& e) {
         if (auto* m = CurrentModule<InputModule>()) m->SetMousePosition(PointOf(e["mouse"]));
     }});

} // namespace
} // namespace platform
