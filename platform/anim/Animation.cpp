/*
 * Plays and mixes animation clips through one runtime state per clip, built once from the clip
 * list and found by name. Play, CrossFade, Blend and Stop only change weights, targets and flags
 * on those states. Advance then does the work for a time step: it moves the fades, advances the
 * times, and shares out the final mixed weights. Layers limit which clips replace each other and
 * decide who gets weight first.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/AnimationModule.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace platform {

void Animation::LiveChanged(bool live) {
    AnimationModule::LiveChanged(*this, live);
}

void Animation::Attached() {
    Build();
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Build() {
    // States are built a single time, so later changes to clips are not picked up.
    if (built_) return;
    built_ = true;
    for (const auto& c : clips) {
        AnimationState s;
        s.name = c.name;
        // A negative length becomes 0, which Advance treats as a clip without an end.
        s.length = std::max(0.f, c.length);
        s.layer = c.layer;
        if (c.wrapMode == "once")
            s.wrapMode = AnimationWrap::Once;
        else if (c.wrapMode == "loop")
            s.wrapMode = AnimationWrap::Loop;
        else if (c.wrapMode == "pingPong")
            s.wrapMode = AnimationWrap::PingPong;
        else if (c.wrapMode == "clampForever")
            s.wrapMode = AnimationWrap::ClampForever;
        else
            Debug::Error("Animation clip \"" + c.name + "\": unknown wrap mode \"" + c.wrapMode +
                             "\", playing once",
                         this);
        states_.push_back(s);
    }
}

AnimationState* Animation::State(std::string_view name) {
    Build();
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
void StopState(AnimationState& s) {
    s.enabled = false;
    s.weight = s.targetWeight = s.mixedWeight = 0;
    s.time = 0;
    s.fadeRate = 0;
    s.stopWhenFaded = false;
}
} // namespace

bool Animation::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) {
        Debug::Warning("Animation has no clip \"" + std::string(name) + "\"", this);
        return false;
    }
    // Only clips on the same layer are cut off; other layers keep playing.
    for (auto& s : states_)
        if (&s != target && s.layer == target->layer) StopState(s);
    // A clip that is already running keeps its time, so calling Play every frame does not restart
    // it.
    if (!target->enabled) target->time = 0;
    target->enabled = true;
    target->weight = target->targetWeight = 1;
    target->fadeRate = 0;
    target->stopWhenFaded = false;
    return true;
}

bool Animation::Fade(AnimationState& s, float target, float fade) {
    if (!s.enabled) {
        s.enabled = true;
        s.time = 0;
        s.weight = 0;
    }
    s.targetWeight = target;
    // The rate is weight per second: a fade of 0.25 gives 4, so a full change from 0 to 1 takes
    // 0.25 seconds and one from 0.5 to 1 takes half that.
    s.fadeRate = fade > 0 ? 1.f / fade : 0.f; // 0: at once
    s.stopWhenFaded = false;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fade) {
    AnimationState* target = State(name);
    if (!target) {
        Debug::Warning("Animation has no clip \"" + std::string(name) + "\"", this);
        return false;
    }
    for (auto& s : states_) {
        if (&s == target || s.layer != target->layer || !s.enabled) continue;
        s.targetWeight = 0;
        s.fadeRate = fade > 0 ? 1.f / fade : 0.f;
        s.stopWhenFaded = true;
    }
    // A target already heading for 1 keeps its current rate, so repeated calls do not disturb the
    // fade. One that is fading out is turned round from its present weight, because Fade resets
    // only disabled states.
    bool continuing = target->enabled && target->targetWeight == 1 && !target->stopWhenFaded;
    if (!continuing) Fade(*target, 1, fade);
    return true;
}

bool Animation::Blend(std::string_view name, float targetWeight, float fade) {
    AnimationState* s = State(name);
    if (!s) {
        Debug::Warning("Animation has no clip \"" + std::string(name) + "\"", this);
        return false;
    }
    // Leaves the other states alone. A target of 0 does not stop the clip, since Fade clears
    // stopWhenFaded.
    return Fade(*s, targetWeight, fade);
}

void Animation::Stop() {
    Build();
    for (auto& s : states_)
        StopState(s);
}

void Animation::Stop(std::string_view name) {
    if (auto* s = State(name)) StopState(*s);
}

// Tells whether the state is enabled, not whether it is visible: a clip held at its end by
// ClampForever or blended to weight 0 still counts.
bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::Advance(float dt) {
    Build();
    // Fades.
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.weight =
            s.fadeRate > 0 ? Mathf::MoveTowards(s.weight, s.targetWeight, s.fadeRate * dt) : s.targetWeight;
        if (std::fabs(s.weight - s.targetWeight) < 1e-5f)
            s.weight = s.targetWeight; // float drift of a timed fade
        if (s.stopWhenFaded && s.weight <= 0) StopState(s);
    }
    // Times: synchronised layers share one normalised time, advancing at the weighted mean rate.
    std::map<int, std::pair<float, float>> rates; // layer: (sum of weight * rate, sum of weight)
    for (const auto& s : states_)
        if (s.enabled && synced_.count(s.layer) && s.length > 0) {
            // Rates are in cycles per second. Clips of 1 and 2 seconds at speed 1, each weighted
            // 0.5, sum to 0.5 + 0.25 over a weight of 1, so both advance 0.75 cycles per second.
            rates[s.layer].first += s.weight * s.speed / s.length;
            rates[s.layer].second += s.weight;
        }
    std::map<int, float> leader; // the synced layer's normalised time before this pass
    // Read before any time moves, so the whole layer starts from the same value, that of its first
    // enabled state in clip order.
    for (const auto& s : states_)
        if (s.enabled && synced_.count(s.layer) && !leader.count(s.layer))
            leader[s.layer] = s.normalizedTime();
    for (auto& s : states_) {
        if (!s.enabled) continue;
        // With a total weight of 0 there is no mean to take, and each state falls back to its own
        // speed.
        if (auto r = rates.find(s.layer); r != rates.end() && r->second.second > 0)
            s.SetNormalizedTime(leader[s.layer] + r->second.first / r->second.second * dt);
        else
            s.time += s.speed * dt;
        if (s.length <= 0) continue;
        if (s.wrapMode == AnimationWrap::Once && s.time >= s.length)
            StopState(s); // a non-looping state that ends stops and loses its weight
        else if (s.wrapMode == AnimationWrap::ClampForever)
            s.time = std::min(s.time, s.length);
    }
    // Mixing: layers from the top take their share of what remains; additive states do not consume.
    std::map<int, float, std::greater<>> layerSums;
    for (const auto& s : states_)
        if (s.enabled && s.blendMode == AnimationBlend::Blend) layerSums[s.layer] += s.weight;
    std::map<int, float> scale;
    float remaining = 1;
    // The map runs from the highest layer down. If layer 1 sums to 0.7, layer 0 with a sum of 1 is
    // scaled to 0.3. A sum of 2 on the top layer takes 1 and is scaled by 0.5.
    for (auto [layer, sum] : layerSums) {
        float take = std::min(sum, remaining);
        scale[layer] = sum > 0 ? take / sum : 0.f;
        remaining -= take;
    }
    for (auto& s : states_) {
        if (!s.enabled)
            s.mixedWeight = 0;
        else if (s.blendMode == AnimationBlend::Additive)
            s.mixedWeight = s.weight;
        else
            s.mixedWeight = s.weight * scale[s.layer];
    }
}

bool Animation::ReadExtra(std::string_view path, Json& out) const {
    constexpr std::string_view prefix = "states.";
    if (path.substr(0, prefix.size()) != prefix) return false;
    auto rest = path.substr(prefix.size());
    // Splitting at the last dot allows dots in clip names: "states.run.fast.weight" gives the clip
    // "run.fast" and the field "weight".
    auto dot = rest.rfind('.');
    if (dot == std::string_view::npos) return false;
    auto name = rest.substr(0, dot), field = rest.substr(dot + 1);
    for (const auto& s : states_) {
        if (s.name != name) continue;
        if (field == "weight")
            out = s.weight;
        else if (field == "mixedWeight")
            out = s.mixedWeight;
        else if (field == "time")
            out = s.time;
        else if (field == "normalizedTime")
            out = s.normalizedTime();
        else if (field == "enabled")
            out = s.enabled;
        else if (field == "speed")
            out = s.speed;
        else if (field == "layer")
            out = s.layer;
        else
            return false;
        return true;
    }
    return false;
}

} // namespace platform

PLATFORM_REGISTER(platform::Animation, platform::Component, FIELDS(clips, clip, playAutomatically),
                  ORDER(-1000))
