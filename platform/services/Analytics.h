#pragma once
#include <map>
#include <string>
#include <variant>

namespace platform {

// Usage analytics stand-in: named custom events with text keys to int, float or text values (types
// kept), traced as "analytics" and appended to analytics.jsonl in the user data directory.
class Analytics {
public:
    using Value = std::variant<int, float, std::string>;
    enum class Result { Ok, InvalidName, NotSaved };
    // Fire and forget: nothing comes back later.
    static Result CustomEvent(const std::string& name, const std::map<std::string, Value>& values = {});
    static std::string FilePath();
};

} // namespace platform
