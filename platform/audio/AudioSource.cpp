/*
 * Keeps a sound source's playback as two flags and two timestamps on the engine's unscaled clock,
 * with no update per frame. Play records a start time, Pause and UnPause adjust it, and
 * playbackTime and isPlaying work out their answers from it when asked. Clip lengths come from
 * AudioSystem, and playback commands are traced as audio.clip events.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {
double Now() {
    return Engine::Current().time().unscaledTime;
}

void TraceClip(const AudioSource& s, const char* action, const std::string& clip, float volume) {
    Json ev = Json::object();
    ev["object"] = s.gameObject().Path();
    ev["action"] = action;
    ev["clip"] = clip;
    ev["volume"] = volume;
    Trace::Emit("audio.clip", std::move(ev));
}
} // namespace

void AudioSource::Attached() {
    // The field is public and registered, so a value written to it directly has not passed through
    // SetVolume's clamp.
    volume = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play() {
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
    AudioSystem::Get().ClipLength(clip); // warns once about a clip the catalogue doesn't know
    TraceClip(*this, "play", clip, volume);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Now();
    TraceClip(*this, "pause", clip, volume);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start by the time spent paused. Started at 10, paused at 12 and resumed at 15, the
    // start becomes 13 and playbackTime goes on from 2.
    startedAt_ += Now() - pausedAt_;
    TraceClip(*this, "unpause", clip, volume);
}

void AudioSource::Stop() {
    // playing_ stays true when a clip runs out, since isPlaying derives the end from the time, so
    // a later Stop is still traced.
    if (playing_) TraceClip(*this, "stop", clip, volume);
    playing_ = false;
    paused_ = false;
}

double AudioSource::playbackTime() const {
    if (!playing_) return 0;
    return (paused_ ? pausedAt_ : Now()) - startedAt_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop) return true;
    std::optional<double> len = AudioSystem::Get().ClipLength(clip);
    // An unknown clip has no length: it ends at once.
    return playbackTime() < len.value_or(0.0) - 1e-9;
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.f, 1.f);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    // Looked up just for its warning; the source's own flags and start time stay untouched.
    AudioSystem::Get().ClipLength(oneShotClip);
    TraceClip(*this, "oneshot", oneShotClip, volume * volumeScale);
}

void AudioSource::PlayClipAtPoint(const std::string& pointClip, const Vector3& position, float volume) {
    std::optional<double> len = AudioSystem::Get().ClipLength(pointClip);
    Json ev = Json::object();
    ev["action"] = "point";
    ev["clip"] = pointClip;
    ev["volume"] = volume;
    ev["position"] = Json::array({position.x, position.y, position.z});
    Trace::Emit("audio.clip", std::move(ev));
    GameObject* g = GameObject::Create("One shot audio");
    g->transform().SetPosition(position);
    auto* s = g->AddComponent<AudioSource>();
    s->clip = pointClip;
    s->SetVolume(volume);
    // Set directly instead of through Play, which would trace a second event for the same sound.
    s->playing_ = true;
    s->startedAt_ = Now();
    Destroy(g, static_cast<float>(len.value_or(0.0)));
}

} // namespace platform

PLATFORM_REGISTER(platform::AudioListener, platform::Component, )
PLATFORM_REGISTER(platform::AudioSource, platform::Component, FIELDS(clip, volume, loop))
