/*
 * Owns one engine for a test and records the trace events raised while it lives. Construction
 * settles the data directory, clears earlier traces and logs, starts listening and then builds the
 * engine, so events from its startup are recorded too. Loading and stepping go to the engine,
 * while Events, Logs and Logged filter the recorded list.
 */
#include "platform/testing/World.h"

#include "platform/scene/SceneLoader.h"
#include "platform/testing/TempDir.h"

namespace platform::testing {

World::World(WorldOptions options) : options_(std::move(options)) {
    if (options_.userDataDir.empty()) {
        ownDataDir_ = std::make_unique<TempDir>();
        options_.userDataDir = ownDataDir_->path();
    }
    Trace::Clear();
    Debug::ClearCaptured();
    listener_ = Trace::AddListener([this](const TraceEvent& e) { events_.push_back(e); });
    EngineOptions eo;
    eo.dataRoot = options_.dataRoot;
    eo.userDataDir = options_.userDataDir;
    eo.seed = options_.seed;
    eo.useProjectFile = options_.useProjectFile;
    try {
        // A constructor that throws never reaches its destructor, so the listener has to be
        // removed here, or it would go on pointing at a dead world.
        engine_ = std::make_unique<Engine>(eo);
    } catch (...) {
        Trace::RemoveListener(listener_);
        throw;
    }
}

// Once the delegated constructor returns, the object counts as built, so a scene that fails to
// load still runs the destructor.
World::World(const std::string& sceneJson, WorldOptions options) : World(std::move(options)) {
    Load(sceneJson);
}

World::~World() {
    // The engine writes what it keeps on the way out, so its directory goes after it.
    engine_.reset();
    // Removed after the engine is gone, so the listener and events_ are still there for events
    // raised during its shutdown.
    Trace::RemoveListener(listener_);
    ownDataDir_.reset();
}

std::unique_ptr<World> World::FromFile(const std::string& path, WorldOptions options) {
    auto w = std::make_unique<World>(std::move(options));
    w->LoadFile(path);
    return w;
}

Scene* World::Load(const std::string& sceneJson, const std::string& fileName) {
    return engine_->LoadSceneJson(SceneLoader::ParseText(sceneJson, fileName), fileName);
}

Scene* World::LoadFile(const std::string& path) {
    return engine_->LoadSceneFile(path);
}

void World::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->Frame(options_.frameDt);
}

void World::StepSeconds(double seconds) {
    // The small slack absorbs rounding in the summed frame times. At 1/30 a frame, one second is
    // meant to take 30 frames; a sum a hair below 1 would otherwise cost a 31st.
    double end = engine_->time().time + seconds - 1e-9;
    while (engine_->time().time < end)
        engine_->Frame(options_.frameDt);
}

GameObject& World::Object(const std::string& path) {
    GameObject* g = FieldPath::FindAnyObject(path);
    if (!g) throw std::runtime_error("no object \"" + path + "\"");
    return *g;
}

Json World::Read(const std::string& fieldPath) {
    Json out;
    std::string error;
    if (!FieldPath::Read(fieldPath, out, error)) throw std::runtime_error(fieldPath + ": " + error);
    return out;
}

void World::Write(const std::string& fieldPath, const Json& value) {
    std::string error;
    if (!FieldPath::Write(fieldPath, value, error)) throw std::runtime_error(fieldPath + ": " + error);
}

std::vector<TraceEvent> World::Events(const std::string& kind) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<LogEntry> World::Logs(LogLevel minimum) const {
    std::vector<LogEntry> out;
    for (const auto& e : events_) {
        if (e.kind != "log") continue;
        // A missing field reads as an empty string instead of throwing.
        LogEntry l{Debug::LevelFromName(e.data.value("level", "")), e.data.value("message", ""),
                   e.data.value("context", "")};
        if (l.level >= minimum) out.push_back(std::move(l));
    }
    return out;
}

bool World::Logged(const std::string& text, LogLevel minimum) const {
    for (const auto& l : Logs(minimum))
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

} // namespace platform::testing
