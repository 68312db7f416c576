#include "platform/services/Analytics.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {
std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// The run's open file. Each event is one append of one whole line, so the cost of an event does not
// grow with the file and a crash leaves at most a torn last line. Flushed to the disk once per frame.
class AnalyticsLog : public EngineModule {
public:
    explicit AnalyticsLog(Engine& e) : path(e.userDataDir() + "/analytics.jsonl") {}
    ~AnalyticsLog() override {
        Sync();
        if (fd_ >= 0) ::close(fd_);
    }
    void FrameEnd() override { Sync(); }
    void Shutdown() override { Sync(); }

    void Append(std::string line) {
        if (fd_ < 0) Open();
        if (!wholeLines_) {
            // A line torn by an earlier crash stays its own line, which readers skip.
            struct stat st {};
            if (::fstat(fd_, &st) != 0) throw Failure("can't read the size of", path);
            char last = '\n';
            if (st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) != 1)
                throw Failure("can't read", path);
            if (last != '\n') line.insert(line.begin(), '\n');
        }
        line += '\n';
        wholeLines_ = false; // until the whole line is down
        size_t done = 0;
        while (done < line.size()) {
            ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw Failure("can't write", path);
            }
            done += static_cast<size_t>(n);
        }
        wholeLines_ = true;
        unsynced_ = true;
    }

    std::string path;

private:
    void Open() {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) throw Failure("can't open", path);
        wholeLines_ = false;
    }
    void Sync() {
        if (fd_ < 0 || !unsynced_) return;
        ::fdatasync(fd_);
        unsynced_ = false;
    }
    int fd_ = -1;
    bool wholeLines_ = false; // known to end with a line end
    bool unsynced_ = false;
};
[[maybe_unused]] const bool registered = ModuleRegistry::Add(
    {"analytics", ModuleOrder::Analytics, [](Engine& e) { return std::make_unique<AnalyticsLog>(e); }});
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
    try {
        Log().Append(ev.dump());
    } catch (const std::exception& e) {
        Debug::Error(std::string("Analytics event not saved: ") + e.what());
        return Result::NotSaved;
    }
    return Result::Ok;
}

std::vector<Json> Analytics::ReadFile(const std::string& path) {
    std::vector<Json> out;
    std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) return out;
    size_t start = 0;
    for (int line = 1; start < text->size(); ++line) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) break; // an append cut short
        std::string_view l(text->data() + start, end - start);
        start = end + 1;
        if (l.empty()) continue;
        Json ev;
        try {
            ev = Json::parse(l, nullptr, false);
        } catch (const std::exception&) {
            ev = Json::value_t::discarded;
        }
        if (ev.is_discarded() || !ev.is_object() || !ev.contains("name") || !ev["name"].is_string() ||
            !ev.contains("values") || !ev["values"].is_object()) {
            Debug::Warning(path + ": line " + std::to_string(line) + ": not an analytics event, skipped");
            continue;
        }
        out.push_back(std::move(ev));
    }
    return out;
}

} // namespace platform
