#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Trace.h"

namespace platform {

// A replayable script of what happens before given frames: `[{"frame": n, "axis": "Horizontal",
// "value": 1}, {"frame": n, "set": "Player.lifeControl.dieFall", "value": true}, ...]`. Each entry has a
// frame and one action key; facilities register the actions they understand ("set" is built in).
class InputScript {
public:
    struct Action {
        std::string key;
        // Returns "" when the entry is well formed, else the reason.
        std::function<std::string(const Json& entry)> validate;
        std::function<void(const Json& entry)> apply;
    };
    static bool RegisterAction(Action action);

    // Throws LoadError naming the file, the entry's index and the reason.
    static InputScript Parse(const Json& document, const std::string& fileName);
    static InputScript ParseFile(const std::string& path);

    // Applies the entries of `frame`, in file order; call before the engine runs that frame.
    void Apply(int frame) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int frame;
        const Action* action;
        Json data;
    };
    std::vector<Entry> entries_;
};

} // namespace platform
