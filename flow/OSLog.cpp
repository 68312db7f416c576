/*
 * Keeps the on-screen messages in an engine module and draws them on each GUI pass. LogMessage
 * appends to the module's list, with or without a log object in the scene, and OnGuiPass walks
 * that list from the oldest line, drawing each line or removing an expired one. Every access goes
 * through run(), which throws when the module is not registered.
 */
#include "flow/OSLog.h"

#include <algorithm>

#include "mobile/ModuleOrder.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Gui.h"

PLATFORM_REGISTER(OSLog, platform::Behaviour, FIELDS(startRect, verticalDistance))

namespace {

// The log's statics live as long as the run (one engine), across scene loads.
struct LogRun : platform::EngineModule {
    explicit LogRun(platform::Engine&) {}
    Ref<OSLog> instance;
    std::vector<Log> lines;
};
const bool kRegistered =
    platform::ModuleRegistry::Add({"flow.oslog", Zorvik::GameModuleOrder::OnScreenLog,
                                   [](platform::Engine& e) { return std::make_unique<LogRun>(e); }});

LogRun& run() {
    auto* r = platform::Engine::Current().module<LogRun>();
    if (!r) throw platform::MissingReference("The on-screen log is not part of this build");
    return *r;
}

} // namespace

Ref<OSLog>& OSLog::_instance() {
    return run().instance;
}

OSLog* OSLog::Instance() {
    return _instance().get();
}

std::vector<Log>& OSLog::logs() {
    return run().lines;
}

void OSLog::LogMessage(const std::string& message, const Color& messageColor, float time) {
    logs().emplace_back(message, messageColor, time);
}

void OSLog::OnStart() {
    if (!Instance()) _instance() = this;
    logs().clear();
}

void OSLog::OnGuiPass() {
    std::vector<Log>& lines = logs();
    for (size_t i = 0; i < lines.size(); ++i) {
        // A copy, because the erase below shifts the elements while this line is the value
        // searched for.
        const Log line = lines[i];
        const float remaining = line.StartTime + line.Time - Time::time();
        // At most one line goes per pass, and the lines behind it wait for the next.
        if (remaining < 0) {
            // The search stops at the first equal line, and equal lines look and expire alike, so
            // it does not matter which of them goes.
            lines.erase(std::find(lines.begin(), lines.end(), line));
            return;
        }
        // Alpha is the time left, capped at 1: 3 seconds left draws opaque, 0.4 seconds left draws
        // at 0.4.
        platform::Gui::SetColor(Color(line.MessageColor.r, line.MessageColor.g, line.MessageColor.b,
                                      remaining > 1 ? 1 : remaining));
        platform::Gui::Label(Rect(startRect.x, startRect.y + static_cast<float>(i) * verticalDistance,
                                  startRect.width, startRect.height),
                             line.Message);
    }
}
