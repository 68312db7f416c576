#include "platform/storage/Preferences.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BackgroundWriter.h"

namespace platform {
namespace {
constexpr const char* kFileName = "preferences.json";
constexpr int kFormat = 1;

[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"preferences", ModuleOrder::Preferences,
                         [](Engine& e) { return std::make_unique<PreferenceStore>(e); }});

const char* TypeName(const PreferenceStore::Value& v) {
    switch (v.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

Json ToJson(const PreferenceStore::Value& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

} // namespace

PreferenceStore::Values PreferenceStore::Parse(const std::string& text, const std::string& file,
                                               std::vector<std::string>& badEntries) {
    ReadContext ctx;
    ctx.file = file;
    Json doc = ParseJson(text, file);
    if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
        ctx.Fail("expected {\"format\": 1, \"values\": {...}}");
    ctx.key = "format";
    if (!doc.contains("format") || doc["format"] != kFormat) ctx.Fail("unknown format");
    Values out;
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
        ctx.key = "values." + it.key();
        try {
            const Json& e = it.value();
            if (!e.is_object() || e.size() != 1)
                ctx.Fail("expected one of {\"int\": n}, {\"float\": x}, {\"string\": s}");
            auto [type, value] = *e.items().begin();
            PreferenceStore::Value read;
            if (type == "int" && value.is_number_integer() && NumberAs<int>(value))
                read = *NumberAs<int>(value);
            else if (type == "float" && NumberAs<float>(value))
                read = *NumberAs<float>(value);
            else if (type == "string" && value.is_string())
                read = value.get<std::string>();
            else
                ctx.Fail("expected one of {\"int\": n}, {\"float\": x}, {\"string\": s}");
            out[it.key()] = std::move(read);
        } catch (const LoadError& e) {
            badEntries.push_back(e.what());
        }
    }
    return out;
}

std::string PreferenceStore::Text(const Values& values) {
    Json doc = Json::object();
    doc["format"] = kFormat;
    doc["values"] = Json::object();
    for (const auto& [k, v] : values)
        doc["values"][k] = Json{{TypeName(v), ToJson(v)}};
    return doc.dump(2) + "\n";
}

PreferenceStore::PreferenceStore(Engine& engine)
    : path_((std::filesystem::path(engine.userDataDir()) / kFileName).string()) {
    Load();
}

void PreferenceStore::Load() {
    // A write that died before its rename left its temporary file; the store file itself is whole. Writes
    // still under way (another engine's) finish first: their temporaries are not leftovers.
    BackgroundWriter::Shared().Flush();
    for (const std::string& gone : AtomicFile::RemoveLeftovers(path_))
        Trace::Emit("prefs.leftoverRemoved", Json{{"path", gone}});
    std::vector<std::string> badEntries;
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(path_);
    } catch (const std::exception& e) {
        // Unreadable is not corrupt: the file may be whole, so it stays where it is and this run never
        // writes over it.
        keepOriginal_ = true;
        problems_.push_back(std::string("Preferences unreadable, starting empty: ") + e.what() +
                            "; the file is left as it is and this run's changes are not saved");
        Debug::Error(problems_.back());
        return;
    }
    if (!text) return;
    try {
        values_ = Parse(*text, path_, badEntries);
    } catch (const std::exception& e) {
        // The game starts from an empty store; the bad file is kept for whoever wants to look at it.
        values_.clear();
        badEntries.clear();
        std::string where;
        try {
            where = "; moved aside to " + AtomicFile::MoveAside(path_, "corrupt");
        } catch (const std::exception& m) {
            // Still the only copy: writing the store would replace it.
            keepOriginal_ = true;
            where = std::string("; ") + m.what() +
                    "; the file is left as it is and this run's changes are not saved";
        }
        problems_.push_back(std::string("Preferences unreadable, starting empty: ") + e.what() + where);
        Debug::Error(problems_.back());
        return;
    }
    if (badEntries.empty()) return;
    // Only the bad entries are lost. The original stays in place until the cleaned store replaces it at
    // the end of the first frame, and a copy of it is kept.
    std::string where;
    try {
        where = "; the original was kept at " + AtomicFile::CopyAside(path_, "corrupt");
        dirty_ = true;
    } catch (const std::exception& m) {
        // No copy: the original is not replaced until something is set.
        where = std::string("; ") + m.what();
    }
    for (const std::string& why : badEntries) {
        problems_.push_back("Preferences entry dropped: " + why + where);
        Debug::Warning(problems_.back());
    }
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
    return std::get<float>(it->second);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
    return std::get<std::string>(it->second);
}

void PreferenceStore::Set(std::string_view key, Value value) {
    Json ev = Json::object();
    ev["key"] = key;
    ev["type"] = TypeName(value);
    ev["value"] = ToJson(value);
    Trace::Emit("prefs.set", std::move(ev));
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // The file could not hold it, and one such value would make the whole file unreadable.
    if (!std::isfinite(value)) {
        const char* what = std::isnan(value) ? "NaN" : value > 0 ? "+infinity" : "-infinity";
        Debug::Warning("Preferences: \"" + std::string(key) + "\" refused the non-finite value " + what +
                       "; it keeps its value");
        return;
    }
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Trace::Emit("prefs.delete", Json{{"key", key}});
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    Trace::Emit("prefs.deleteAll");
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::StartWrite() {
    if (!dirty_) return true;
    if (keepOriginal_) {
        if (!failing_) Debug::Error("Preferences not saved: " + path_ + " could not be read or kept aside");
        failing_ = true;
        return false;
    }
    const uint64_t number = ++writes_;
    auto& writer = BackgroundWriter::Shared();
    // A write still waiting at the end of the queue takes the newest values instead of a second write
    // behind it: a disk slower than the frames gets one file, and nothing queued after it changes order.
    if (pending_ && writer.IsLast(writerTicket_)) {
        std::lock_guard lock(pending_->mutex);
        if (!pending_->started) {
            pending_->text = Text(values_);
            pending_->number = number;
            dirty_ = false;
            return true;
        }
    }
    pending_ = std::make_shared<PendingWrite>();
    pending_->text = Text(values_);
    pending_->number = number;
    writerTicket_ = writer.Post([path = path_, pending = pending_, outcomes = outcomes_] {
        std::string text;
        uint64_t written;
        {
            std::lock_guard lock(pending->mutex);
            pending->started = true;
            text = std::move(pending->text);
            written = pending->number;
        }
        std::string error;
        try {
            AtomicFile::Write(path, text);
        } catch (const std::exception& e) {
            error = e.what();
            if (error.empty()) error = "unknown error";
        }
        std::lock_guard lock(outcomes->mutex);
        outcomes->done.emplace_back(written, std::move(error));
    });
    dirty_ = false;
    return true;
}

void PreferenceStore::TakeOutcomes() {
    std::vector<std::pair<uint64_t, std::string>> done;
    {
        std::lock_guard lock(outcomes_->mutex);
        done.swap(outcomes_->done);
    }
    for (const auto& [number, error] : done) {
        if (error.empty()) {
            failing_ = false;
            continue;
        }
        if (!failing_) Debug::Error("Preferences not saved: " + error);
        failing_ = true;
        // A later write holds every value this one did.
        if (number == writes_) dirty_ = true;
    }
}

bool PreferenceStore::Flush() {
    if (writerTicket_) BackgroundWriter::Shared().WaitFor(writerTicket_);
    TakeOutcomes();
    return !dirty_;
}

bool PreferenceStore::Save() {
    Flush(); // a write under way that fails leaves its values to write again here
    if (!StartWrite()) return false;
    return Flush();
}

void PreferenceStore::FrameEnd() {
    TakeOutcomes();
    StartWrite();
}

void PreferenceStore::Shutdown() {
    Save();
}

PreferenceStore::~PreferenceStore() {
    // Nothing of this store is left in the writer's queue when it goes.
    if (writerTicket_) BackgroundWriter::Shared().WaitFor(writerTicket_);
}

// --------------------------------------------------------------------------------------------- facade

PreferenceStore& Preferences::Store() {
    auto* s = Engine::Current().module<PreferenceStore>();
    if (!s) throw MissingReference("The preference store is not part of this build");
    return *s;
}
int Preferences::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float Preferences::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void Preferences::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Preferences::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Preferences::DeleteAll() {
    Store().DeleteAll();
}
bool Preferences::Save() {
    return Store().Save();
}

} // namespace platform
