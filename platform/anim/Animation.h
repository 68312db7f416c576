#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

namespace platform {

enum class AnimationWrap : int { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };
enum class AnimationBlend : int { Blend = 0, Additive = 1 };

struct AnimationClipDef {
    std::string name;
    float length = 1;              // seconds
    std::string wrapMode = "once"; // "once", "loop", "pingPong" or "clampForever"
    int layer = 0;
    static void Reflect(StructFields<AnimationClipDef>& f) {
        f("name", &AnimationClipDef::name);
        f("length", &AnimationClipDef::length);
        f("wrapMode", &AnimationClipDef::wrapMode);
        f("layer", &AnimationClipDef::layer);
    }
};

// The play state of one clip.
struct AnimationState {
    std::string name;
    float length = 1;
    int layer = 0;
    bool enabled = false;
    float weight = 0;
    float speed = 1;
    AnimationBlend blendMode = AnimationBlend::Blend;
    AnimationWrap wrapMode = AnimationWrap::Once;
    float time = 0; // seconds
    // Share of the pose after layering: higher layers take theirs first, additive states sit on top.
    float mixedWeight = 0;
    float normalizedTime() const { return length > 0 ? time / length : 0.f; }
    void SetNormalizedTime(float t) { time = t * length; }

    // Fading toward `targetWeight` at `fadeRate` weight per second; stops on reaching 0 when asked.
    float targetWeight = 0;
    float fadeRate = 0;
    bool stopWhenFaded = false;
};

// The clip player: one state per clip by name.
//
// Watch paths (after "OBJ.Animation."): "states.NAME.weight" (also mixedWeight, time, normalizedTime,
// enabled, speed, layer).
class Animation : public Component {
public:
    std::vector<AnimationClipDef> clips;
    std::string clip; // played on activation when playAutomatically is set
    bool playAutomatically = true;

    static constexpr float kDefaultFade = 0.3f;

    AnimationState* State(std::string_view name); // null when there is no such clip
    const std::vector<AnimationState>& states() const { return states_; }

    // Plays at once, stopping the other states of its layer; a playing state goes on from where it is.
    bool Play(std::string_view name);
    bool Play() { return Play(clip); }
    // Fades the state in and the others of its layer out over `fade` seconds. A repeated cross-fade to a
    // state already fading in or full continues it.
    bool CrossFade(std::string_view name, float fade = kDefaultFade);
    // Fades one state toward a weight without touching the others.
    bool Blend(std::string_view name, float targetWeight = 1, float fade = kDefaultFade);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The enabled states of the layer advance together by normalised time.
    void SyncLayer(int layer) { synced_.insert(layer); }

    void Advance(float dt); // the animation pass

    bool ReadExtra(std::string_view path, Json& out) const override;

protected:
    void Attached() override;
    void LiveChanged(bool live) override;

private:
    void Build();
    bool Fade(AnimationState& s, float target, float fade);
    bool built_ = false;
    std::vector<AnimationState> states_;
    std::set<int> synced_;
};

} // namespace platform
