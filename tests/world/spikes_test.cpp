// The spike cave (buttons, spikes, kill collider) and the spike bed that impales boxes and the sheep.
#include <gtest/gtest.h>

#include "creatures/sheepShenanigans.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"
#include "world/spikeButton.h"

namespace {

// Returns two scene objects joined by a comma, with none at the end, so the caller puts one
// between buttons. The button finds its lowered place by name through endPos, so the "Down" suffix
// must match in both strings. That marker lies 0.2 lower, at 99.8.
std::string Button(const std::string& name, float x) {
    const std::string X = std::to_string(x);
    return R"({"name": ")" + name + R"(", "position": [)" + X + R"(, 100, 0], "components": [
                {"type": "BoxCollider", "size": [2, 0.5, 2]}, {"type": "spikeButton", "endPos": ")" +
           name + R"(Down"}]},
             {"name": ")" +
           name + R"(Down", "position": [)" + X + R"(, 99.8, 0]})";
}

// The box starts 40 above the middle button with gravity on, so a test that waited about 3 s
// before moving it would see it land there by itself.
const std::string kCave = Button("SpikeButtonOne", 200) + "," + Button("SpikeButtonTwo", 210) + "," +
                          Button("SpikeButtonThree", 220) + R"(,
    {"name": "Spike", "position": [230, 100, 0], "scale": [1, 3, 1], "components": [{"type": "spikeOut"}]},
    {"name": "KillCollider", "position": [240, 100, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "BoulderSpikesKillActivator"}]},
    {"name": "Box", "tag": "Pushable", "position": [210, 140, 0], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})";

// This Build hides the base one and fixes the options and the step count, so one frame has already
// run before a test's own steps.
struct Spikes : hazardtest::Level {
    void Build(const std::string& extra) { Level::Build(extra, {}, 1); }
    Vector3 SpikeScale() { return w->Object("Spike").transform().localScale(); }
};

TEST_F(Spikes, ABoxOnAnyButtonOpensTheCaveSpikesAndLivensTheKillColliderUntilTheBlackout) {
    Build(kCave);
    w->Step(1);
    // Closed: flat, by 25 x frame time of the remaining way in each frame.
    const float k = 25.f / 30;
    // Two frames have run, one in Build and one here. With k = 0.833 the width goes from 1 to 21,
    // then to 24.33, on its way to 25.
    EXPECT_NEAR(SpikeScale().x, 1 + (25 - 1) * (1 - (1 - k) * (1 - k)), 0.05);
    EXPECT_FALSE(w->Get<platform::BoxCollider>("KillCollider").enabled());
    // The box's underside is at 100.35 and the button's top at 100.25, so it drops the last 0.1
    // and presses by a real contact within the ten steps.
    w->Object("Box").transform().SetPosition(Vector3(210, 100.6f, 0));
    w->Step(10);
    ASSERT_TRUE(w->Get<spikeButton>("SpikeButtonTwo").spikesOn);
    EXPECT_NEAR(w->Object("SpikeButtonTwo").transform().position().y, 99.8, 1e-3);
    // Open means the scale the scene gave the spike, 1 wide and 3 high.
    EXPECT_NEAR(SpikeScale().y, 3, 0.01);
    EXPECT_NEAR(SpikeScale().x, 1, 0.01);
    EXPECT_TRUE(w->Get<platform::BoxCollider>("KillCollider").enabled());

    // The box goes first, so nothing rests on the button when the blackout is set to full by hand.
    w->Object("Box").transform().SetPosition(Vector3(300, 140, 0));
    w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    w->Step();
    EXPECT_FALSE(w->Get<spikeButton>("SpikeButtonTwo").spikesOn);
    EXPECT_NEAR(w->Object("SpikeButtonTwo").transform().position().y, 100, 1e-3);
    EXPECT_FALSE(w->Get<platform::BoxCollider>("KillCollider").enabled());
    // Button and collider are back after a single step, but the spikes ease shut. A sixth of the
    // height is left after each frame, so two frames would still leave 0.08 of the 3.
    w->Step(10);
    EXPECT_NEAR(SpikeScale().y, 0, 0.01);
}

TEST_F(Spikes, TheSpikeBedImpalesWhatFallsOnItEachItsOwnWay) {
    // The bed's trigger spans x = 298 to 302. The three bodies wait outside it without gravity, so
    // they stay level with it and enter only when moved.
    Build(R"({"name": "Bed", "position": [300, 100, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "boxSpike"}]},
             {"name": "Crate", "tag": "Pushable", "position": [320, 100, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
             {"name": "little_box", "position": [330, 100, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
             {"name": "SwimSheep", "position": [340, 100, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.4},
                {"type": "sheepShenanigans"}]})");
    for (const char* n : {"Crate", "little_box", "SwimSheep"})
        w->Object(n).transform().SetPosition(Vector3(300, 100, 0));
    w->Step(2);
    // Each count is exactly one after two steps on the bed, so staying inside does not repeat the
    // sound.
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Box_Impaled"), 1);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Small_Box_Impaled"), 1);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Impaled"), 1);
    const auto& crate = w->Get<platform::Rigidbody>("Crate");
    EXPECT_EQ(crate.constraints, 126);
    EXPECT_EQ(crate.interpolation, 1);
    EXPECT_FALSE(crate.isKinematic);
    // A reference to the live component, so the checks after the box is moved off read its new
    // values.
    const auto& box = w->Get<platform::Rigidbody>("little_box");
    EXPECT_EQ(box.constraints, 10);
    EXPECT_EQ(box.drag, 200);
    EXPECT_EQ(box.angularDrag, 99999);
    EXPECT_TRUE(w->Get<sheepShenanigans>("SwimSheep").sheepImpaled);
    EXPECT_EQ(w->Get<platform::Rigidbody>("SwimSheep").constraints, 10);

    // Setting the position takes the box out despite its huge drag. Leaving undoes the hold:
    // constraints go from 10 to 8 and both drags drop.
    w->Object("little_box").transform().SetPosition(Vector3(330, 100, 0));
    w->Step(2);
    EXPECT_EQ(box.constraints, 8);
    EXPECT_EQ(box.drag, 2);
    EXPECT_NEAR(box.angularDrag, 0.05, 1e-6);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Small_Box_Outpaled"), 1);
}

TEST_F(Spikes, InTheDarkCaveTheBedHoldsABoxByMakingItKinematic) {
    Build(R"({"name": "Bed", "position": [300, 100, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}, {"type": "boxSpike", "inDarkCave": true}]},
             {"name": "AmmoCrate", "position": [320, 100, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})");
    w->Object("AmmoCrate").transform().SetPosition(Vector3(300, 100, 0));
    w->Step(2);
    // The reverse of the tagged crate above, which got constraints 126 and stayed non-kinematic:
    // here the constraints are left at 0.
    EXPECT_TRUE(w->Get<platform::Rigidbody>("AmmoCrate").isKinematic);
    EXPECT_EQ(w->Get<platform::Rigidbody>("AmmoCrate").constraints, 0);
}

} // namespace
