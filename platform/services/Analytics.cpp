#include "platform/services/Analytics.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {
// The file's lines for one run, so an append rewrites it whole (atomically) without reading it again.
class AnalyticsLog : public EngineModule {
public:
    explicit AnalyticsLog(Engine& e) : path(e.userDataDir() + "/analytics.jsonl") {}
    std::string path;
    std::optional<std::string> text;
};
[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"analytics", 320, [](Engine& e) { return std::make_unique<AnalyticsLog>(e); }});
} // namespace

static AnalyticsLog& Log() {
    auto* l = Engine::Current().module<AnalyticsLog>();
    if (!l) throw MissingReference("Analytics is not part of this build");
    return *l;
}

std::string Analytics::FilePath() {
    return Log().path;
}

Analytics::Result Analytics::CustomEvent(const std::string& name,
                                         const std::map<std::string, Value>& values) {
    if (name.empty()) {
        Debug::Warning("Analytics event without a name dropped");
        return Result::InvalidName;
    }
    Json v = Json::object();
    for (const auto& [k, x] : values)
        v[k] = std::visit([](const auto& a) { return Json(a); }, x);
    Json ev = Json::object();
    ev["name"] = name;
    ev["values"] = v;
    Trace::Emit("analytics", ev);
    AnalyticsLog* log = &Log();
    try {
        if (!log->text) log->text = AtomicFile::Read(log->path).value_or("");
        std::string next = *log->text;
        if (!next.empty() && next.back() != '\n')
            next += '\n'; // a torn line from elsewhere stays its own line
        next += ev.dump() + "\n";
        AtomicFile::Write(log->path, next);
        log->text = std::move(next);
    } catch (const std::exception& e) {
        Debug::Error(std::string("Analytics event not saved: ") + e.what());
        return Result::NotSaved;
    }
    return Result::Ok;
}

} // namespace platform
