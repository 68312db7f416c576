// Bounce beds and trampolines, the falling-spike sound of a kit hazard, and the older dog carrier
// dropping the dog when the hero is hurt.
#include <gtest/gtest.h>

#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "hero/tuvoGrab.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "tests/hero/HazardScene.h"

namespace {

// Builds small scenes from JSON, moves or hurts the hero, steps the world once and checks what was
// heard, animated and lost in health. Build gives the hero 5 hit points before handing the scene
// to the level, so a later health of 4 means a single hit. Sounds are judged from recorded events,
// either one-shots or the clips that Clips counts.
struct Bounces : hazardtest::Level {
    void Build(const std::string& extra) {
        hazardtest::Options o;
        o.health_json = R"({"type": "Health", "currentHealth": 5, "loadDelay": 2, "respawn": true})";
        Level::Build(extra, o);
    }
    int Clips(const std::string& clip) {
        int n = 0;
        for (const auto& e : w->Events("audio.clip"))
            if (e.data.value("clip", "") == clip) ++n;
        return n;
    }
};

TEST_F(Bounces, ABounceBedGroundsTheHeroAndPlaysTheHighJumpBesidesTheDamage) {
    Build(R"({"name": "Mushroom", "position": [20, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 3, 3]}, {"type": "DealDamage"}, {"type": "Hazard", "bed": true}]})");
    w->Get<PlayerMove>("Player").grounded = false;
    // The bed spans x 19.5 to 20.5, so the hero's centre stays 0.3 outside it and the contact
    // depends on his own width.
    MoveHero(19.2f);
    w->Step();
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Mushroom_Jump_High"), 1);
    EXPECT_EQ(w->Get<Health>("Player").currentHealth, 4);
}

TEST_F(Bounces, ATrampolineJumpsOnEveryCollisionAndHurtsOnlyTheTagsItAffects) {
    Build(R"({"name": "Tramp", "position": [20, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 3, 3]}, {"type": "DealDamage"}, {"type": "AudioSource"},
        {"type": "Animator", "controller": {"parameters": [{"name": "Jumped"}]}},
        {"type": "Trampoline", "animator": "Tramp", "hitSound": "boing", "effectedTags": ["Pushable"]}]})");
    MoveHero(19.2f);
    w->Step();
    EXPECT_TRUE(w->Get<platform::Animator>("Tramp").GetBool("Jumped"));
    // The hero touches the trampoline and sets "Jumped", but his tag isn't in the list, so both
    // the sound and the damage are withheld.
    EXPECT_EQ(Clips("boing"), 0);
    EXPECT_EQ(w->Get<Health>("Player").currentHealth, 5); // not an affected tag
}

TEST_F(Bounces, AHurtHeroWithTheOlderCarrierLetsTheDogGo) {
    Build("");
    auto* carrier = w->Object("Player").AddComponent<tuvoGrab>();
    carrier->grabbed = true;
    // No hazard is in this scene: the drop from 5 to 4 is by itself what the next step must treat
    // as being hurt.
    w->Get<Health>("Player").currentHealth = 4;
    w->Step();
    EXPECT_FALSE(carrier->grabbed);
    EXPECT_TRUE(w->Get<Health>("Player").flashing);
}

TEST_F(Bounces, FallingSpikesPlayTheirSoundWhenTheHeroEntersTheHazard) {
    // The hazard has no AudioSource of its own; the crash comes from the separate spikesFall
    // object.
    Build(R"({"name": "spikesFall", "components": [{"type": "AudioSource", "clip": "crash"}]},
             {"name": "Ceiling", "position": [20, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "DealDamage"},
                {"type": "Hazard", "spikes": true, "triggerEnter": true}]})");
    MoveHero(20);
    w->Step();
    EXPECT_EQ(Clips("crash"), 1);
    EXPECT_EQ(w->Get<Health>("Player").currentHealth, 4);
}

} // namespace
