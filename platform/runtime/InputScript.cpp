/*
 * Turns a JSON list into checked entries and applies those that belong to a given frame. Parse
 * finds the one registered action in each entry, lets it validate the data, and stores a copy
 * beside a pointer to the action; Apply later passes that copy back. An action must be registered
 * before a script that uses it is parsed.
 */
#include "platform/runtime/InputScript.h"

#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/scene/FieldPath.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/SceneLoader.h"

namespace platform {
namespace {
// Made on first use, so registrations during static initialisation find it ready. Map elements
// keep their address, so the pointers held by parsed entries survive later registrations.
std::map<std::string, InputScript::Action>& Actions() {
    static std::map<std::string, InputScript::Action> a;
    return a;
}

// A field write before the frame's callbacks, for tests and replays.
const bool kSetRegistered = InputScript::RegisterAction(
    {"set",
     [](const Json& e) -> std::string {
         if (!e["set"].is_string()) return "\"set\" takes a path OBJECT.Component.field";
         if (!e.contains("value")) return "\"set\" needs a \"value\"";
         return "";
     },
     [](const Json& e) {
         std::string error;
         // A failed write is only logged, and the remaining entries still apply.
         if (!FieldPath::Write(e["set"].get<std::string>(), e["value"], error))
             Debug::Error("input script: set " + e["set"].get<std::string>() + ": " + error);
     }});
} // namespace

bool InputScript::RegisterAction(Action action) {
    // The key is copied first because the next line moves the action away. Registering a key again
    // replaces its action, also for scripts already parsed.
    std::string key = action.key;
    Actions()[key] = std::move(action);
    return true;
}

InputScript InputScript::Parse(const Json& doc, const std::string& file) {
    InputScript script;
    if (!doc.is_array()) throw LoadError(file + ": an input script is a list of entries");
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        auto fail = [&](const std::string& why) {
            throw LoadError(file + ": entry " + std::to_string(i) + ": " + why);
        };
        if (!e.is_object()) fail("an entry is an object");
        std::optional<int> frame =
            e.contains("frame") && e["frame"].is_number_integer() ? NumberAs<int>(e["frame"]) : std::nullopt;
        // A missing frame, 1.5 and 0 all end here.
        if (!frame || *frame < 1) fail("\"frame\" must be a whole number from 1 to 2147483647");
        const Action* action = nullptr;
        for (auto it = e.begin(); it != e.end(); ++it) {
            auto found = Actions().find(it.key());
            // Other keys, such as "value", are data for the action and are not checked here.
            if (found == Actions().end()) continue;
            if (action)
                fail("an entry has one action, found \"" + action->key + "\" and \"" + it.key() + "\"");
            action = &found->second;
        }
        if (!action) {
            std::string known;
            for (auto& [k, a] : Actions())
                known += (known.empty() ? "" : ", ") + k;
            fail("no action (one of: " + known + ")");
        }
        if (std::string why = action->validate(e); !why.empty()) fail(why);
        script.entries_.push_back(Entry{*frame, action, e});
    }
    return script;
}

InputScript InputScript::ParseFile(const std::string& path) {
    return Parse(SceneLoader::ParseFile(path), path);
}

void InputScript::Apply(int frame) const {
    // Entries need not be sorted by frame, since the whole list is searched each time.
    for (const auto& e : entries_)
        if (e.frame == frame) e.action->apply(e.data);
}

} // namespace platform
