#include "platform/services/Analytics.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackgroundWriter.h"

namespace platform {
namespace {
std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// The run's open file. Each event is one append of one whole line, so the cost of an event does not
// grow with the file and a crash leaves at most a torn last line. Flushed to the disk once per frame. The
// file is only touched by the background writer, in the order of the events; what failed there is
// logged on the main thread at the next frame end (or when the engine stops, which waits for the writes).
class AnalyticsLog : public EngineModule {
public:
    explicit AnalyticsLog(Engine& e) : path(e.userDataDir() + "/analytics.jsonl") { file_->path = path; }
    ~AnalyticsLog() override {
        Post([](File& f) {
            f.Sync();
            f.Close();
        });
        Wait();
    }
    void FrameEnd() override {
        Report();
        if (unsynced_) Post([](File& f) { f.Sync(); });
        unsynced_ = false;
    }
    void Shutdown() override {
        Post([](File& f) { f.Sync(); });
        unsynced_ = false;
        Wait();
        Report();
    }

    void Append(std::string line) {
        Post([line = std::move(line)](File& f) mutable { f.Append(std::move(line)); });
        unsynced_ = true;
    }

    std::string path;

private:
    // The writer's side: the open file and what went wrong with it.
    struct File {
        std::string path;
        int fd = -1;
        bool wholeLines = false; // known to end with a line end
        bool unsynced = false;
        std::mutex mutex;
        std::vector<std::string> errors; // taken by the main thread

        void Append(std::string line) {
            try {
                if (fd < 0) Open();
                if (!wholeLines) {
                    // A line torn by an earlier crash stays its own line, which readers skip.
                    struct stat st {};
                    if (::fstat(fd, &st) != 0) throw Failure("can't read the size of", path);
                    char last = '\n';
                    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
                        throw Failure("can't read", path);
                    if (last != '\n') line.insert(line.begin(), '\n');
                }
                line += '\n';
                wholeLines = false; // until the whole line is down
                size_t done = 0;
                while (done < line.size()) {
                    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
                    if (n < 0) {
                        if (errno == EINTR) continue;
                        throw Failure("can't write", path);
                    }
                    done += static_cast<size_t>(n);
                }
                wholeLines = true;
                unsynced = true;
            } catch (const std::exception& e) {
                std::lock_guard lock(mutex);
                errors.push_back(e.what());
            }
        }
        void Open() {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            if (fd < 0) throw Failure("can't open", path);
            wholeLines = false;
        }
        void Sync() {
            if (fd < 0 || !unsynced) return;
            ::fdatasync(fd);
            unsynced = false;
        }
        void Close() {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    };

    template <class Fn> void Post(Fn&& fn) {
        ticket_ = BackgroundWriter::Shared().Post(
            [file = file_, fn = std::forward<Fn>(fn)]() mutable { fn(*file); });
    }
    void Wait() {
        if (ticket_) BackgroundWriter::Shared().WaitFor(ticket_);
    }
    void Report() {
        std::vector<std::string> errors;
        {
            std::lock_guard lock(file_->mutex);
            errors.swap(file_->errors);
        }
        for (const std::string& e : errors)
            Debug::Error("Analytics event not saved: " + e);
    }

    std::shared_ptr<File> file_ = std::make_shared<File>();
    uint64_t ticket_ = 0;
    bool unsynced_ = false; // appended since the last flush to the disk was asked for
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
    Log().Append(ev.dump());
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
