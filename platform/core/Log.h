#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context; // name of the object the message is about, if any
};

// The debug log. Every line is also a "log" trace event; Captured() keeps only the latest lines, as
// the trace does, and whoever needs them all listens to the trace.
class Debug {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    static const std::deque<LogEntry>& Captured();
    static LogLevel LevelFromName(std::string_view name);
    static void ClearCaptured();
    // Lines at or above this level are also written to stderr (off by default: runs print the trace).
    static void SetEcho(bool on, LogLevel minimum = LogLevel::Warning);
    static std::string_view LevelName(LogLevel level);
};

} // namespace platform
