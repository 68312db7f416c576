#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Trace.h"

namespace platform {

// Usage analytics stand-in: named custom events with text keys to int, float or text values (types
// kept), traced as "analytics" and appended to analytics.jsonl in the user data directory, one JSON
// line each.
class Analytics {
public:
    using Value = std::variant<int, float, std::string>;
    enum class Result { Ok, InvalidName };
    // Fire and forget: the line is appended off the frame, in event order; a write that fails is logged
    // ("Analytics event not saved") at a later frame end, or when the engine stops.
    static Result CustomEvent(const std::string& name, const std::map<std::string, Value>& values = {});
    static std::string FilePath();
    // The events of a file, oldest first ({"name", "values"}); none when there is no file. A crash can
    // tear the line being written: such lines are skipped (logged with their line number, except a last
    // line without its end, which is an append cut short). Throws std::runtime_error when the file exists
    // but can't be read.
    static std::vector<Json> ReadFile(const std::string& path);
};

} // namespace platform
