#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/runtime/EngineModule.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

namespace platform {

class AudioSystem;

// An event path set in a scene: {"path": "event:/Group/Name"}.
struct EventReference {
    std::string path;
    static void Reflect(StructFields<EventReference>& f) { f("path", &EventReference::path); }
};

enum class StopMode { AllowFadeOut, Immediate };
enum class PlaybackState { Playing, Sustaining, Stopped, Starting, Stopping };

// Handle to one event instance. A default handle, or one whose instance was released and has ended,
// is missing: every command on it throws MissingReference, which ends the calling callback.
class EventInstance {
public:
    EventInstance() = default;
    bool isValid() const;
    const std::string& path() const;
    // Starting a playing instance restarts it.
    void Start();
    void Stop(StopMode mode);
    // Position with zero velocity and fixed forward and up.
    void Set3DPosition(const Vector3& position);
    void SetVolume(float volume);
    float volume() const;
    void SetPaused(bool paused);
    bool paused() const;
    PlaybackState playbackState() const;
    Vector3 position() const;
    // The instance goes once it has stopped.
    void Release();
    uint64_t id() const { return id_; }

private:
    friend class AudioSystem;
    explicit EventInstance(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

// Handle to a mixer bus by path.
class Bus {
public:
    Bus() = default;
    const std::string& path() const { return path_; }
    void SetPaused(bool paused);
    bool paused() const;
    void SetVolume(float level); // fader level
    float volume() const;
    void StopAllEvents(StopMode mode);

private:
    friend class AudioSystem;
    explicit Bus(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// The audio middleware stand-in: one per engine (one per run), made when the engine starts and reported
// as existing from its first use. It plays nothing; it keeps the state of events and buses, advances
// it in real (unscaled) time, and traces every command.
class AudioSystem : public EngineModule {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The current engine's system; counts as its first use.
    static AudioSystem& Get();
    // Whether anything has used the system yet in this run.
    static bool Exists();

    void PlayOneShot(std::string_view path, const Vector3& position);
    // An instance that a component keeps: stopped with fade-out and released when that component goes.
    EventInstance CreateInstance(std::string_view path, const Component* owner = nullptr);
    EventInstance CreateInstance(const EventReference& ref, const Component* owner = nullptr);
    Bus GetBus(std::string_view path);
    void LoadBank(std::string_view name);
    void SetListenerPosition(const Vector3& position) { listener_ = position; }
    Vector3 listenerPosition() const { return listener_; }

    // Known from the catalogue (data/audio.json).
    bool IsKnownEvent(std::string_view path) const { return events_.count(std::string(path)) > 0; }
    // Clip lengths for engine sound sources; nothing when the catalogue doesn't know the clip.
    std::optional<double> ClipLength(std::string_view clip);
    // Live instances, for tests and watches.
    size_t instanceCount() const { return instances_.size(); }
    const std::vector<std::string>& banks() const { return banks_; }

    void FrameBegin() override;
    void AfterFrame() override;

private:
    friend class EventInstance;
    friend class Bus;
    struct EventInfo {
        std::optional<double> length; // seconds; none: plays until stopped
        std::string bus;
    };
    struct Instance {
        uint64_t id = 0;
        std::string path;
        const EventInfo* info = nullptr;
        Ref<Component> owner;
        bool owned = false;
        PlaybackState state = PlaybackState::Stopped;
        double elapsed = 0;  // since the last start
        double fadeLeft = 0; // while stopping
        float volume = 1.f;
        bool paused = false;
        bool released = false;
        Vector3 position;
    };
    struct BusState {
        bool paused = false;
        float volume = 1.f;
    };
    void LoadCatalogue(const std::string& file);
    void CheckEvent(std::string_view path);
    Instance& Resolve(uint64_t id);
    void StopInstance(Instance& i, StopMode mode, const char* reason);
    BusState& BusOf(const std::string& path);
    bool BusPaused(const Instance& i) const;

    std::map<std::string, EventInfo, std::less<>> events_;
    std::map<std::string, double, std::less<>> clips_;
    std::map<std::string, BusState, std::less<>> buses_;
    std::set<std::string, std::less<>> warned_;
    std::map<uint64_t, Instance> instances_;
    std::vector<std::string> banks_;
    uint64_t nextId_ = 0;
    double fadeOut_ = 1.0;
    bool used_ = false;
    Vector3 listener_;
};

// Loads its banks when it first runs and keeps the system's listener on its object.
class BankListener : public Component {
public:
    std::vector<std::string> banks;

protected:
    void Attached() override;
};

// Starts its event when it first runs and keeps it on its object while enabled; disabling does not
// stop it. The event goes with the emitter.
class AudioEmitter : public Component {
public:
    EventReference event;
    const EventInstance& instance() const { return instance_; }

protected:
    void Attached() override;

private:
    friend class AudioSystem;
    EventInstance instance_;
};

} // namespace platform
