/*
 * Turns each call into a one-entry JSON input script and plays it at once through the parser that
 * script files use. The public methods build the entry and return the driver so that calls chain.
 * They all end in Apply, which checks the current engine, stamps the frame and runs the script.
 */
#include "platform/testing/InputDriver.h"

#include <stdexcept>

#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"

namespace platform::testing {

void InputDriver::Apply(Json entry) {
    // Script actions reach the current engine; driving another world's would silently go astray.
    if (Engine::CurrentOrNull() != &world_.engine())
        throw std::logic_error("InputDriver: its world is not the current engine");
    // The stamp matches the Apply(1) below, so the entry is due at once, whatever frame the world
    // has reached.
    entry["frame"] = 1;
    // Parsing validates the entry as a script file would; a bad call throws with the reason.
    InputScript::Parse(Json::array({entry}), "InputDriver").Apply(1);
}

InputDriver& InputDriver::HoldAxis(const std::string& axis, float value) {
    Apply({{"axis", axis}, {"value", value}, {"source", source_ == Source::Touch ? "touch" : "device"}});
    return *this;
}

InputDriver& InputDriver::Press(const std::string& button) {
    Apply({{"button", button}, {"down", true}, {"source", source_ == Source::Touch ? "touch" : "device"}});
    return *this;
}

InputDriver& InputDriver::Release(const std::string& button) {
    Apply({{"button", button}, {"down", false}, {"source", source_ == Source::Touch ? "touch" : "device"}});
    return *this;
}

InputDriver& InputDriver::KeyDown(const std::string& key) {
    // Key, touch and mouse entries carry no source, so the driver's Touch or Device choice affects
    // axes and buttons alone.
    Apply({{"key", key}, {"down", true}});
    return *this;
}

InputDriver& InputDriver::KeyUp(const std::string& key) {
    Apply({{"key", key}, {"down", false}});
    return *this;
}

InputDriver& InputDriver::Touch(int finger, const std::string& phase, float x, float y) {
    Apply({{"touch", finger}, {"phase", phase}, {"position", {x, y}}});
    return *this;
}

InputDriver& InputDriver::Mouse(float x, float y) {
    Apply({{"mouse", {x, y}}});
    return *this;
}

} // namespace platform::testing
