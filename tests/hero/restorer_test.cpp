// The generic restorers: each kind of `reset` in the respawn blackout (pose, body settings, the full freeze
// for 0.2 s and the kind's constraint set after it), children of moved parents, the
// "rockresetter" touch, and rolling balls on the older fader's reset signal.
#include <gtest/gtest.h>

#include "hero/reset.h"
#include "hero/resetBall.h"
#include "hero/screenfaderInOut.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"

namespace {

struct Restorers : hazardtest::Level {
    platform::Rigidbody& body(const std::string& name) { return w->Get<platform::Rigidbody>(name); }
    Transform& at(const std::string& name) { return w->Object(name).transform(); }
    // Knocks an object out of place: moved, turned, weightless, kinematic and free.
    void Disturb(const std::string& name) {
        at(name).SetPositionAndRotation(at(name).position() + Vector3(7, 5, 0),
                                        Quaternion::Euler(10, 20, 30));
        auto& b = body(name);
        b.useGravity = false;
        b.isKinematic = true;
        b.constraints = 0;
        b.interpolation = 0;
    }
    // The respawn blackout for `frames` frames, then clear again.
    void Blackout(int frames) {
        auto& overlay = w->Get<platform::ScreenTexture>("BlackOut");
        for (int f = 0; f < frames; ++f) {
            overlay.color.a = 1;
            w->Step();
            ASSERT_TRUE(life().noOneCanSee);
        }
        overlay.color.a = 0;
        w->Step();
        ASSERT_FALSE(life().noOneCanSee);
    }
};

// A crate standing free in the air at x = 30, with the restorer's keys.
std::string Crate(const std::string& keys, const std::string& more = "") {
    return R"({"name": "Crate", "position": [30, 3, 0], "rotation": [0, 0, 5], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
        {"type": "reset")" +
           keys + "}" + more + "]}";
}

TEST_F(Restorers, EachKindComesBackInTheBlackoutFullyFrozenAndAFifthOfASecondLaterTakesItsOwnSet) {
    const struct {
        const char* name;
        const char* keys;
        bool bodySettings; // gravity and kinematic flag restored
        int finalMask;     // -1: the freeze is not touched
        const char* tag;
    } cases[] = {
        {"box", R"(, "box": true, "defaultobject": false)", true, 56, "Untagged"},
        {"default object", "", true, 2, "Untagged"},
        {"sheep", R"(, "sheep": true, "defaultobject": false)", true, 2, "Sheep"},
        {"bird", R"(, "bird": true, "defaultobject": false)", true, 2, "Untagged"},
        {"wolf", R"(, "wolf": true, "defaultobject": false)", false, -1, "Untagged"},
        {"safe", R"(, "safe": true, "defaultobject": false)", false, 34, "Untagged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Crate(std::string(c.keys) + R"(, "usegravity": false)"));
        const Vector3 start = at("Crate").position();
        const Quaternion startRot = at("Crate").rotation();
        Disturb("Crate");
        w->Step(2);
        EXPECT_NE(at("Crate").position(), start) << "nothing restores outside the blackout";
        Blackout(4);
        EXPECT_LT(Vector3::Distance(at("Crate").position(), start), 1e-4f);
        EXPECT_LT(Quaternion::Angle(at("Crate").rotation(), startRot), 0.01f);
        EXPECT_EQ(body("Crate").useGravity, false);
        EXPECT_EQ(body("Crate").isKinematic, !c.bodySettings);
        EXPECT_EQ(w->Object("Crate").tag, c.tag);
        if (c.finalMask < 0) {
            EXPECT_EQ(body("Crate").constraints, 0);
            continue;
        }
        // Each blackout frame's freeze holds everything for 0.2 s; the last one to end leaves the kind's set.
        EXPECT_EQ(body("Crate").interpolation, 1);
        EXPECT_EQ(body("Crate").constraints, platform::Freeze::All);
        w->StepSeconds(0.25);
        EXPECT_EQ(body("Crate").constraints, c.finalMask);
    }
}

// The puzzle sheep's own reset tags it "Pickup", which fire and the levitation need.
TEST_F(Restorers, TheSheepKindLeavesThePuzzleSheepsTagAlone) {
    Build(Crate(R"(, "sheep": true, "defaultobject": false)", R"(, {"type": "sheepShenanigans"})"));
    w->Object("Crate").tag = "Pickup";
    Disturb("Crate");
    Blackout(2);
    EXPECT_EQ(w->Object("Crate").tag, "Pickup");
    EXPECT_EQ(body("Crate").constraints, platform::Freeze::All);
}

// A crate hanging at (1, 1, 0) under a carrier that is turned at the start and moves afterwards.
std::string CarriedCrate(const std::string& keys) {
    return R"({"name": "Carrier", "position": [20, 2, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Crate", "position": [1, 1, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}, {"type": "reset")" +
           keys + "}]}]}";
}

TEST_F(Restorers, AChildComesBackToItsPlaceUnderItsParentAndABoxToItsWorldPlace) {
    const struct {
        const char* name;
        const char* keys;
        bool underParent;
    } cases[] = {
        {"default object", "", true},
        {"box", R"(, "box": true, "defaultobject": false)", false},
        {"box and default object: world, then local", R"(, "box": true)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(CarriedCrate(c.keys));
        const Vector3 worldStart = at("Crate").position();
        at("Carrier").SetPosition(Vector3(40, 2, 0));
        Disturb("Crate");
        Blackout(2);
        const Vector3 expected = c.underParent ? at("Carrier").TransformPoint(Vector3(1, 1, 0)) : worldStart;
        EXPECT_LT(Vector3::Distance(at("Crate").position(), expected), 1e-4f)
            << at("Crate").position().x << ", " << at("Crate").position().y << ", "
            << at("Crate").position().z;
    }
}

TEST_F(Restorers, TouchingTheRockResetterPutsAnyKindBackWithItsBodySettingsAndNoFreeze) {
    for (const char* keys : {"", R"(, "box": true, "defaultobject": false)", R"(, "wolf": true)"}) {
        SCOPED_TRACE(keys);
        Build(Crate(keys) + R"(, {"name": "rockresetter", "position": [60, 3, 0],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]})");
        const Vector3 start = at("Crate").position();
        Disturb("Crate");
        at("Crate").SetPosition(Vector3(60, 3, 0));
        w->Step(2);
        EXPECT_LT(Vector3::Distance(at("Crate").position(), start), 0.05f) << "back, and falling again";
        EXPECT_TRUE(body("Crate").useGravity);
        EXPECT_FALSE(body("Crate").isKinematic);
        EXPECT_EQ(body("Crate").constraints, 0);
    }
}

TEST_F(Restorers, ARollingBallComesBackOnTheOlderFadersSignalOnlyAndKeepsPositionXFrozen) {
    Build(R"({"name": "Ball", "position": [50, 3, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"},
        {"type": "resetBall", "usegravity": false}]})");
    const Vector3 start = at("Ball").position();
    Disturb("Ball");
    Blackout(3); // the life controller's blackout is not the ball's signal
    EXPECT_NE(at("Ball").position(), start);
    w->Get<screenfaderInOut>("screenfadeInOut").killPlayer = true;
    bool signalled = false;
    for (int f = 0; f < 15 && !signalled; ++f) {
        w->Step();
        signalled = w->Get<screenfaderInOut>("screenfadeInOut").isblack;
    }
    ASSERT_TRUE(signalled);
    EXPECT_LT(Vector3::Distance(at("Ball").position(), start), 1e-4f);
    EXPECT_FALSE(body("Ball").useGravity);
    EXPECT_FALSE(body("Ball").isKinematic);
    EXPECT_EQ(body("Ball").interpolation, 1);
    EXPECT_EQ(body("Ball").constraints, platform::Freeze::PositionX);
}

} // namespace
