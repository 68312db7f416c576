/*
 * Simulates event instances, buses and banks without producing sound: commands change stored state
 * and emit trace events. The constructor reads the catalogue, which supplies event lengths, event
 * buses and clip lengths. EventInstance and Bus are thin handles that look their state up by id or
 * path on each call, so the system owns all of it. FrameBegin advances playing time and fades;
 * AfterFrame retires instances whose owner has gone, then moves emitters and the listener to their
 * objects. An instance leaves the map once it is both released and stopped, and its handles are
 * invalid from then on.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// The variable exists for its initialiser, which registers the module during static
// initialisation; the system itself is made when the factory is called.
[[maybe_unused]] const bool registered = ModuleRegistry::Add(
    {"audio", ModuleOrder::Audio, [](Engine& e) { return std::make_unique<AudioSystem>(e); }});

Json Vec(const Vector3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Components that follow their object, walked at the end of each frame.
std::vector<Ref<Component>>& Followers() {
    // Shared by the whole process and not tied to one engine, which is why the AudioSystem
    // destructor empties it.
    static std::vector<Ref<Component>> f;
    return f;
}

} // namespace

AudioSystem::AudioSystem(Engine& engine) {
    LoadCatalogue(engine.project().dataRoot + "/audio.json");
}

AudioSystem::~AudioSystem() {
    Followers().clear();
}

void AudioSystem::LoadCatalogue(const std::string& file) {
    // Without a catalogue every event and clip counts as unknown: they are warned about but still
    // accepted.
    if (!std::filesystem::exists(file)) return;
    Json doc = SceneLoader::ParseFile(file);
    ReadContext ctx;
    ctx.file = file;
    if (!doc.is_object()) ctx.Fail("expected {\"events\": {...}, \"buses\": [...], \"clips\": {...}}");
    if (doc.contains("defaultFadeOut")) {
        ctx.key = "defaultFadeOut";
        Codec<double>::Read(fadeOut_, doc["defaultFadeOut"], ctx);
        if (fadeOut_ < 0) ctx.Fail("must not be negative");
    }
    // Buses must be read before events, because each event's bus is checked against buses_ below.
    if (doc.contains("buses")) {
        ctx.key = "buses";
        std::vector<std::string> names;
        Codec<std::vector<std::string>>::Read(names, doc["buses"], ctx);
        for (auto& b : names)
            buses_[b] = BusState{};
    }
    if (doc.contains("events")) {
        const Json& ev = doc["events"];
        ctx.key = "events";
        if (!ev.is_object()) ctx.Fail("expected an object of event path to {\"length\", \"bus\"}");
        for (auto it = ev.begin(); it != ev.end(); ++it) {
            ctx.key = "events." + it.key();
            // rfind from position 0 can match only at the start, so this is a prefix test.
            if (it.key().rfind("event:/", 0) != 0) ctx.Fail("event paths start with \"event:/\"");
            const Json& e = it.value();
            if (!e.is_object()) ctx.Fail("expected {\"length\": seconds, \"bus\": path} (both optional)");
            // Both fields are optional. A missing length stays empty, which lets the event play
            // until stopped, and a missing bus leaves it out of bus pauses and stops.
            EventInfo info;
            for (auto f = e.begin(); f != e.end(); ++f) {
                ctx.key = "events." + it.key() + "." + f.key();
                if (f.key() == "length") {
                    double len = 0;
                    Codec<double>::Read(len, f.value(), ctx);
                    if (len < 0) ctx.Fail("must not be negative");
                    info.length = len;
                } else if (f.key() == "bus") {
                    Codec<std::string>::Read(info.bus, f.value(), ctx);
                    if (!buses_.count(info.bus)) ctx.Fail("unknown bus \"" + info.bus + "\"");
                } else {
                    ctx.Fail("unknown key");
                }
            }
            events_[it.key()] = info;
        }
    }
    if (doc.contains("clips")) {
        const Json& c = doc["clips"];
        ctx.key = "clips";
        if (!c.is_object()) ctx.Fail("expected an object of clip name to length in seconds");
        for (auto it = c.begin(); it != c.end(); ++it) {
            ctx.key = "clips." + it.key();
            double len = 0;
            Codec<double>::Read(len, it.value(), ctx);
            if (len < 0) ctx.Fail("must not be negative");
            clips_[it.key()] = len;
        }
    }
    // A last pass over the top level reports misspelt sections, which the lookups above would
    // silently pass over.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "events" && it.key() != "buses" && it.key() != "clips" &&
            it.key() != "defaultFadeOut") {
            ctx.key = it.key();
            ctx.Fail("unknown key");
        }
}

AudioSystem& AudioSystem::Get() {
    auto* s = Engine::Current().module<AudioSystem>();
    if (!s) throw MissingReference("The audio system is not part of this build");
    // Creating the module doesn't count as use; the first call here does, and it emits audio.init
    // once.
    if (!s->used_) {
        s->used_ = true;
        Trace::Emit("audio.init");
    }
    return *s;
}

bool AudioSystem::Exists() {
    // Asks the engine directly, because Get would mark the system as used and throw when the
    // module is absent.
    Engine* e = Engine::CurrentOrNull();
    auto* s = e ? e->module<AudioSystem>() : nullptr;
    return s && s->used_;
}

void AudioSystem::CheckEvent(std::string_view path) {
    if (IsKnownEvent(path) || warned_.count(path)) return;
    warned_.emplace(path);
    Debug::Warning("Audio event not in the catalogue: " + std::string(path));
}

void AudioSystem::PlayOneShot(std::string_view path, const Vector3& position) {
    CheckEvent(path);
    Json ev = Json::object();
    ev["path"] = path;
    ev["position"] = Vec(position);
    Trace::Emit("audio.oneshot", std::move(ev));
}

EventInstance AudioSystem::CreateInstance(std::string_view path, const Component* owner) {
    CheckEvent(path);
    Instance i;
    // Ids start at 1, leaving 0 for the default, invalid handle.
    i.id = ++nextId_;
    i.path = std::string(path);
    auto it = events_.find(path);
    // The pointer stays valid because std::map doesn't move its elements and events_ is filled
    // only while the system is constructed.
    i.info = it == events_.end() ? nullptr : &it->second;
    i.owner = Ref<Component>(const_cast<Component*>(owner));
    // Recorded apart from the reference, which reads as null both for an instance that had no
    // owner and for one whose owner is gone. AfterFrame has to tell these apart.
    i.owned = owner != nullptr;
    uint64_t id = i.id;
    instances_.emplace(id, std::move(i));
    return EventInstance(id);
}

EventInstance AudioSystem::CreateInstance(const EventReference& ref, const Component* owner) {
    return CreateInstance(ref.path, owner);
}

Bus AudioSystem::GetBus(std::string_view path) {
    // Only warns; an unknown bus gets its state from BusOf when the handle is first used.
    if (!buses_.count(path) && !warned_.count(path)) {
        warned_.emplace(path);
        Debug::Warning("Audio bus not in the catalogue: " + std::string(path));
    }
    return Bus(std::string(path));
}

void AudioSystem::LoadBank(std::string_view name) {
    banks_.emplace_back(name);
    Trace::Emit("audio.bank", Json{{"bank", name}});
}

std::optional<double> AudioSystem::ClipLength(std::string_view clip) {
    auto it = clips_.find(clip);
    if (it != clips_.end()) return it->second;
    // warned_ is shared with event and bus paths, so the prefix keeps a clip from suppressing the
    // warning for a path of the same name.
    std::string key = "clip:" + std::string(clip);
    if (!warned_.count(key)) {
        warned_.insert(key);
        Debug::Warning("Audio clip not in the catalogue: " + std::string(clip));
    }
    return std::nullopt;
}

AudioSystem::Instance& AudioSystem::Resolve(uint64_t id) {
    auto it = instances_.find(id);
    if (it == instances_.end()) throw MissingReference("The event instance is missing or has been released");
    return it->second;
}

AudioSystem::BusState& AudioSystem::BusOf(const std::string& path) {
    // Indexing creates a missing bus, unpaused and at volume 1, so even a read through a handle
    // adds the entry.
    return buses_[path];
}

bool AudioSystem::BusPaused(const Instance& i) const {
    // An event outside the catalogue has no info and so no bus; pausing a bus can't hold it.
    if (!i.info || i.info->bus.empty()) return false;
    auto it = buses_.find(i.info->bus);
    return it != buses_.end() && it->second.paused;
}

void AudioSystem::StopInstance(Instance& i, StopMode mode, const char* reason) {
    // Zones tell silent instances to stop in every frame; only a stop that ends or fades something is an
    // event.
    const bool fading = i.state == PlaybackState::Stopping && mode == StopMode::AllowFadeOut;
    // Returning during a fade also keeps fadeLeft from being refilled; a caller asking every frame
    // would otherwise hold the fade open. An Immediate stop still gets through and cuts the fade
    // short.
    if (i.state == PlaybackState::Stopped || fading) return;
    Json ev = Json::object();
    ev["path"] = i.path;
    ev["id"] = i.id;
    ev["fadeOut"] = mode == StopMode::AllowFadeOut;
    if (reason) ev["reason"] = reason;
    Trace::Emit("audio.stop", std::move(ev));
    // With a fade time of 0 even a fading stop ends at once, so no instance enters Stopping with
    // nothing left to count down.
    if (mode == StopMode::AllowFadeOut && fadeOut_ > 0) {
        i.fadeLeft = fadeOut_;
        i.state = PlaybackState::Stopping;
    } else {
        i.state = PlaybackState::Stopped;
    }
}

void AudioSystem::FrameBegin() {
    // Audio runs in real time: a paused game (time scale near 0) still fades its music out.
    const double dt = Engine::Current().time().unscaledDeltaTime;
    for (auto& [id, i] : instances_) {
        // A pause on the instance or on its bus freezes both playing time and fade, so a fade
        // resumes where it was held.
        if (i.paused || BusPaused(i)) continue;
        if (i.state == PlaybackState::Playing) {
            i.elapsed += dt;
            // A natural end sets the state directly and emits no audio.stop. With a length of 2
            // and frames of 0.5 seconds, it comes on the fourth frame counted.
            if (i.info && i.info->length && i.elapsed >= *i.info->length) i.state = PlaybackState::Stopped;
        } else if (i.state == PlaybackState::Stopping) {
            i.fadeLeft -= dt;
            // The small margin absorbs rounding from repeated subtraction, which could otherwise
            // cost an extra frame.
            if (i.fadeLeft <= 1e-9) i.state = PlaybackState::Stopped;
        }
    }
    // A stopped instance that isn't released stays, so that its handle can start it again.
    std::erase_if(instances_, [](const auto& p) {
        return p.second.released && p.second.state == PlaybackState::Stopped;
    });
}

void AudioSystem::AfterFrame() {
    // Instances whose owner went this frame: stopped with fade-out and released.
    for (auto& [id, i] : instances_) {
        // A released instance is skipped: its owner's removal neither stops it nor traces a second
        // release.
        if (!i.owned || i.released) continue;
        Component* c = i.owner.get();
        if (c && !c->isRemoving()) continue;
        StopInstance(i, StopMode::AllowFadeOut, "owner removed");
        // An instance now fading stays in the map until FrameBegin finishes the fade; one that is
        // already stopped goes in the erase below.
        i.released = true;
        Trace::Emit("audio.release", Json{{"path", i.path}, {"id", i.id}, {"reason", "owner removed"}});
    }
    std::erase_if(instances_, [](const auto& p) {
        return p.second.released && p.second.state == PlaybackState::Stopped;
    });
    // Emitters and listeners follow their objects.
    auto& f = Followers();
    // Dead references must go first, since the loop below uses each pointer without a null check.
    std::erase_if(f, [](const Ref<Component>& r) { return !r; });
    for (const Ref<Component>& r : f) {
        Component* c = r.get();
        if (!c->isLive()) continue;
        if (auto* e = dynamic_cast<AudioEmitter*>(c)) {
            // Another copy of the handle may have released the instance, and positioning a missing
            // one throws, which would cut this loop short.
            if (e->instance_.isValid()) e->instance_.Set3DPosition(c->transform().position());
        } else {
            // Only emitters and bank listeners are added to the list, so this is a listener. With
            // several live ones, the last in the list sets the position.
            listener_ = c->transform().position();
        }
    }
}

// ------------------------------------------------------------------------------------------ handles

namespace {
AudioSystem& Sys() {
    return AudioSystem::Get();
}
} // namespace

bool EventInstance::isValid() const {
    // Avoids Get, so that asking neither throws without an engine nor counts as first use.
    auto* s = Engine::CurrentOrNull() ? Engine::Current().module<AudioSystem>() : nullptr;
    return s && id_ != 0 && s->instances_.count(id_) > 0;
}

const std::string& EventInstance::path() const {
    return Sys().Resolve(id_).path;
}

void EventInstance::Start() {
    auto& i = Sys().Resolve(id_);
    // Also true during a fade-out: starting then cancels the fade and plays from 0. The paused
    // flag is kept, so a paused instance doesn't advance until it is unpaused.
    bool restart = i.state != PlaybackState::Stopped;
    i.state = PlaybackState::Playing;
    i.elapsed = 0;
    i.fadeLeft = 0;
    Json ev = Json::object();
    ev["path"] = i.path;
    ev["id"] = i.id;
    ev["restart"] = restart;
    ev["position"] = Vec(i.position);
    Trace::Emit("audio.start", std::move(ev));
}

void EventInstance::Stop(StopMode mode) {
    auto& s = Sys();
    s.StopInstance(s.Resolve(id_), mode, nullptr);
}

void EventInstance::Set3DPosition(const Vector3& position) {
    Sys().Resolve(id_).position = position;
}

Vector3 EventInstance::position() const {
    return Sys().Resolve(id_).position;
}

// Pause and level are states that callers often set in every frame: only a change is traced.
void EventInstance::SetVolume(float v) {
    auto& i = Sys().Resolve(id_);
    // Clamped before comparing, so setting 1.5 on an instance already at 1 is no change and leaves
    // no trace.
    const float volume = std::clamp(v, 0.f, 1.f);
    if (volume == i.volume) return;
    i.volume = volume;
    Trace::Emit("audio.volume", Json{{"path", i.path}, {"id", i.id}, {"volume", i.volume}});
}

float EventInstance::volume() const {
    return Sys().Resolve(id_).volume;
}

void EventInstance::SetPaused(bool paused) {
    auto& i = Sys().Resolve(id_);
    if (paused == i.paused) return;
    i.paused = paused;
    Trace::Emit("audio.pause", Json{{"path", i.path}, {"id", i.id}, {"paused", paused}});
}

bool EventInstance::paused() const {
    return Sys().Resolve(id_).paused;
}

PlaybackState EventInstance::playbackState() const {
    return Sys().Resolve(id_).state;
}

void EventInstance::Release() {
    auto& s = Sys();
    auto& i = s.Resolve(id_);
    i.released = true;
    Trace::Emit("audio.release", Json{{"path", i.path}, {"id", i.id}});
    // Erasing destroys what i refers to, so this comes last, after the trace has read its path and
    // id. A playing or fading instance is left for FrameBegin or AfterFrame to remove.
    if (i.state == PlaybackState::Stopped) s.instances_.erase(id_);
}

void Bus::SetPaused(bool paused) {
    auto& b = Sys().BusOf(path_);
    if (paused == b.paused) return;
    // The instances' own paused flags stay as they are; FrameBegin combines both, so unpausing the
    // bus doesn't wake an instance paused by itself.
    b.paused = paused;
    Trace::Emit("audio.bus", Json{{"path", path_}, {"paused", paused}});
}

bool Bus::paused() const {
    return Sys().BusOf(path_).paused;
}

void Bus::SetVolume(float level) {
    auto& b = Sys().BusOf(path_);
    // Unlike an instance's volume, a bus level has a lower limit but no upper one: -0.5 becomes 0,
    // while 2 stays 2.
    if (std::max(0.f, level) == b.volume) return;
    b.volume = std::max(0.f, level);
    Trace::Emit("audio.bus", Json{{"path", path_}, {"volume", std::max(0.f, level)}});
}

float Bus::volume() const {
    return Sys().BusOf(path_).volume;
}

void Bus::StopAllEvents(StopMode mode) {
    auto& s = Sys();
    Trace::Emit("audio.bus",
                Json{{"path", path_}, {"stopAll", true}, {"fadeOut", mode == StopMode::AllowFadeOut}});
    // StopInstance changes state but erases nothing, so the iteration stays valid; ended instances
    // go in a later frame step. Events outside the catalogue have no bus and are passed over.
    for (auto& [id, i] : s.instances_)
        if (i.info && i.info->bus == path_ && i.state != PlaybackState::Stopped)
            s.StopInstance(i, mode, "bus stop");
}

// ---------------------------------------------------------------------------------------- components

void BankListener::Attached() {
    auto& s = AudioSystem::Get();
    for (const auto& b : banks)
        s.LoadBank(b);
    // Sets the position now, as the follower walk won't do so until the end of the frame.
    s.SetListenerPosition(transform().position());
    Followers().push_back(Ref<Component>(this));
}

void AudioEmitter::Attached() {
    auto& s = AudioSystem::Get();
    instance_ = s.CreateInstance(event, this);
    // Positioned before Start, because Start writes the instance's position into its trace.
    instance_.Set3DPosition(transform().position());
    instance_.Start();
    Followers().push_back(Ref<Component>(this));
}

} // namespace platform

PLATFORM_REGISTER(platform::BankListener, platform::Component, FIELDS(banks), ORDER(-1000))
PLATFORM_REGISTER(platform::AudioEmitter, platform::Component, FIELDS(event))
