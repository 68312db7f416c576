/*
 * Keeps the debug log in one process-wide state, created on first use. Info, Warning and Error all
 * funnel into Write, which stores the line, echoes it to stderr if asked, and finally emits it as
 * a trace event.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/Object.h"
#include "platform/core/Trace.h"

namespace platform {
namespace {
struct LogState {
    std::deque<LogEntry> entries;
    bool echo = false;
    LogLevel echoLevel = LogLevel::Warning;
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

std::string_view Debug::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

LogLevel Debug::LevelFromName(std::string_view name) {
    if (name == "error") return LogLevel::Error;
    if (name == "warning") return LogLevel::Warning;
    // Matching is exact and case-sensitive; any other name falls back to Info.
    return LogLevel::Info;
}

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
    auto& s = State();
    // The context object's name is copied as text, so the entry stays valid after the object is
    // gone.
    LogEntry entry{level, std::string(message), context ? context->DisplayName() : std::string()};
    // The event data is filled before entry is moved into the deque below.
    Json data = Json::object();
    data["level"] = LevelName(level);
    data["message"] = entry.message;
    if (!entry.context.empty()) data["context"] = entry.context;
    // This comparison relies on LogLevel being declared in rising severity.
    if (s.echo && level >= s.echoLevel)
        std::fprintf(stderr, "[%s] %s\n", std::string(LevelName(level)).c_str(), entry.message.c_str());
    s.entries.push_back(std::move(entry));
    if (s.entries.size() > Trace::kWindow) s.entries.pop_front();
    Trace::Emit("log", std::move(data));
}

void Debug::Info(std::string_view m, const Object* c) {
    Write(LogLevel::Info, m, c);
}
void Debug::Warning(std::string_view m, const Object* c) {
    Write(LogLevel::Warning, m, c);
}
void Debug::Error(std::string_view m, const Object* c) {
    Write(LogLevel::Error, m, c);
}
// The reference is to the live deque, so later writes and ClearCaptured change what the caller
// sees.
const std::deque<LogEntry>& Debug::Captured() {
    return State().entries;
}
void Debug::ClearCaptured() {
    State().entries.clear();
}
void Debug::SetEcho(bool on, LogLevel minimum) {
    State().echo = on;
    State().echoLevel = minimum;
}

} // namespace platform
