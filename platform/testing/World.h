#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/FieldPath.h"
#include "platform/scene/GameObject.h"

namespace platform::testing {

class TempDir;

struct WorldOptions {
    double frameDt = 1.0 / 30.0; // the game's frame
    std::string dataRoot;        // empty: the project's data/
    std::string userDataDir;     // empty: a fresh temporary directory, removed afterwards
    uint32_t seed = 1;
    bool useProjectFile = true;
};

// A real engine for tests: build a scene from JSON text or a file, step frames at a fixed dt, and read
// what the log and the stand-ins recorded.
class World {
public:
    explicit World(WorldOptions options = {});
    // Builds the world and loads the scene text.
    explicit World(const std::string& sceneJson, WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static std::unique_ptr<World> FromFile(const std::string& path, WorldOptions options = {});

    Engine& engine() { return *engine_; }
    Scene* Load(const std::string& sceneJson, const std::string& fileName = "test-scene.json");
    Scene* LoadFile(const std::string& path);

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of game time passed.
    void StepSeconds(double seconds);
    int frame() const { return engine_->time().frameCount; }
    double time() const { return engine_->time().time; }
    double frameDt() const { return options_.frameDt; }

    // Any object by name or path, inactive included; throws when there is none.
    GameObject& Object(const std::string& path);
    template <class T> T& Get(const std::string& objectPath) {
        T* c = Object(objectPath).GetComponent<T>();
        if (!c) throw std::runtime_error("\"" + objectPath + "\" has no such component");
        return *c;
    }
    Json Read(const std::string& fieldPath);
    void Write(const std::string& fieldPath, const Json& value);

    // Log lines of this world's life at or above a level, and whether any contains `text`.
    std::vector<LogEntry> Logs(LogLevel minimum = LogLevel::Warning) const;
    bool Logged(const std::string& text, LogLevel minimum = LogLevel::Info) const;
    // Every event of one kind since this world was made (the trace itself keeps only the latest).
    std::vector<TraceEvent> Events(const std::string& kind) const;
    const std::string& userDataDir() const { return options_.userDataDir; }

private:
    WorldOptions options_;
    std::unique_ptr<TempDir> ownDataDir_; // when no user data directory was given
    std::vector<TraceEvent> events_;
    int listener_ = 0;
    std::unique_ptr<Engine> engine_;
};

} // namespace platform::testing
