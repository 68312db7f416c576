// The dog in the bag: the first meeting, picking the dog up and setting it down with the dog button and
// their timings, the command flags, the bag meshes, the trigger zones, the dog button group and the leash
// of the life controller with the dog in and out of the bag.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/SmoothCameraFollow.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "hero/tuvoBtnCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DogScene.h"

using dogtest::Dog;

namespace {

constexpr double kFrame = 1.0 / 30;

platform::Animator& DogMachine(Dog& d) {
    return d.world.Get<platform::Animator>("TUVO");
}

TEST(DogMeeting, TheFirstPressLocksTheHeroFramesTheCameraAndPutsTheDogInTheBagAfterFourSeconds) {
    Dog d(dogtest::Near(false));
    auto& camera = d.world.Get<SmoothCameraFollow>("mainCamera");
    auto& stopper = d.world.Get<playerStopper>("Player");
    auto& hero = d.world.Get<platform::Animator>("Player");
    d.Tap("Tuvodrop");
    const double t0 = d.world.time();
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Pickup_Tuvo_First_Time"), 1);
    EXPECT_EQ(camera.followdistance, Vector3(0, -1, 90));
    EXPECT_FLOAT_EQ(camera.damping, 0.3f);
    EXPECT_FALSE(d.bag().grabbed);

    double firstPickupOn = -1, firstPickupOff = -1, inBag = -1, unlocked = -1, achieved = -1;
    bool pressedDuring = false;
    while (d.world.time() < t0 + 6) {
        // The dog button is ignored while the meeting holds the input locks.
        if (!pressedDuring && d.world.time() > t0 + 1) {
            pressedDuring = true;
            d.Tap("Tuvodrop");
        } else {
            d.world.Step();
        }
        const double t = d.world.time() - t0;
        if (firstPickupOn < 0 && hero.GetBool("FirstPickupTuvo")) firstPickupOn = t;
        if (firstPickupOn >= 0 && firstPickupOff < 0 && !hero.GetBool("FirstPickupTuvo")) firstPickupOff = t;
        if (inBag < 0 && d.bag().grabbed) inBag = t;
        if (achieved < 0 && !d.world.Events("services.facade").empty()) achieved = t;
        if (unlocked < 0 && t > 0.5 && !stopper.disableInput) unlocked = t;
        if (t > kFrame && t < 4.9) {
            EXPECT_TRUE(stopper.disableInput && stopper.disableJump && stopper.disableShoot) << t;
        }
    }
    EXPECT_NEAR(firstPickupOn, 3.5, kFrame + 1e-3);
    EXPECT_NEAR(firstPickupOff, 4, kFrame + 1e-3);
    EXPECT_NEAR(inBag, 4, kFrame + 1e-3);
    EXPECT_NEAR(achieved, 4, kFrame + 1e-3);
    EXPECT_NEAR(unlocked, 5, kFrame + 1e-3);
    // The second press changed nothing: one meeting, one pick-up.
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Pickup_Tuvo_First_Time"), 1);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Pickup_Tuvo"), 1);
    EXPECT_TRUE(d.bag().grabbed);
    EXPECT_TRUE(d.bag().haveTuvo); // set by the carrying, not by the meeting itself
    EXPECT_TRUE(d.bag().tuvoAchiev);
    ASSERT_EQ(d.world.Events("services.facade").size(), 1u);
    EXPECT_EQ(d.world.Events("services.facade")[0].data["id"], "placeholder-mobile-ach-dang-alone");
    EXPECT_EQ(d.ClipPlays("pickupTuvo", "meet"), 1);
    EXPECT_EQ(camera.followdistance, Vector3(0, -5, 150));
    EXPECT_FLOAT_EQ(camera.damping, 2);
    EXPECT_EQ(platform::Preferences::GetInt("metTuvo", -1), -1); // not written by the meeting
}

TEST(DogButton, PickUpGlidesToTheHandSpinsIntoTheBagAndSetDownReleasesTheDog) {
    Dog d;
    d.Tap("Tuvodrop");
    // In the press frame the dog is at the hand, carried without gravity and without its collider.
    EXPECT_TRUE(d.bag().grabbed);
    EXPECT_LT(d.DogTo("Player/TuvoPosHand"), 1e-3);
    EXPECT_TRUE(d.dogBody().isKinematic);
    EXPECT_FALSE(d.dogBody().useGravity);
    EXPECT_FALSE(d.world.Get<platform::CapsuleCollider>("TUVO").enabled());
    EXPECT_TRUE(DogMachine(d).GetBool("InBag"));
    EXPECT_EQ(d.bag().grabDamping, 999999);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Pickup_Tuvo"), 1);
    // The bag meshes are chosen before the button is read: the full bag shows from the next frame.
    EXPECT_FALSE(d.world.Object("Player/BagFull").activeSelf());
    const double t0 = d.world.time();
    d.world.Step();
    EXPECT_TRUE(d.world.Object("Player/BagFull").activeSelf());
    EXPECT_FALSE(d.world.Object("Player/BagEmpty").activeSelf());

    // It spins for the state machine's half second, then sits at the bag anchor with its hips shrunk.
    double inBag = -1;
    while (d.world.time() < t0 + 1.5) {
        d.world.Step();
        if (inBag < 0 && d.DogTo("Player/TuvoPos") < 1e-3) inBag = d.world.time() - t0;
        if (inBag < 0) {
            EXPECT_LT(d.DogTo("Player/TuvoPosHand"), 1e-3);
            EXPECT_EQ(d.world.Object("TUVO/Body/Hips").transform().localScale(), Vector3::one());
        }
    }
    EXPECT_NEAR(inBag, 0.5, 2 * kFrame + 1e-3);
    EXPECT_EQ(DogMachine(d).currentStateName(0), "IdleInBag");
    EXPECT_EQ(d.world.Object("TUVO/Body/Hips").transform().localScale(), Vector3::zero());
    EXPECT_FALSE(DogMachine(d).GetBool("Spin01"));
    // The pick-up sound does not repeat while it stays; the bag follows the hero.
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Pickup_Tuvo"), 1);
    d.world.Object("Player").transform().SetPosition(Vector3(6, 1, 0));
    d.world.Step();
    EXPECT_LT(d.DogTo("Player/TuvoPos"), 1e-3);

    d.Tap("Tuvodrop");
    EXPECT_FALSE(d.bag().grabbed);
    EXPECT_EQ(d.world.Object("TUVO/Body/Hips").transform().localScale(), Vector3::one());
    EXPECT_TRUE(d.world.Get<platform::CapsuleCollider>("TUVO").enabled());
    EXPECT_FALSE(DogMachine(d).GetBool("InBag"));
    EXPECT_FALSE(d.dogBody().isKinematic);
    EXPECT_TRUE(d.dogBody().useGravity);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Drop_Tuvo"), 1);
    d.world.Step();
    EXPECT_FALSE(d.world.Object("Player/BagFull").activeSelf());
    EXPECT_TRUE(d.world.Object("Player/BagEmpty").activeSelf());
    // It falls from the bag to the ground, keeping its start rotation, and the drop sound plays once.
    d.dog().SetRotation(Quaternion::Euler(0, 40, 0));
    d.world.StepSeconds(1.5);
    EXPECT_NEAR(d.dog().position().y, 0.5, 0.05);
    EXPECT_NEAR(Quaternion::Angle(d.dog().rotation(), Quaternion::identity()), 0, 1e-3);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Drop_Tuvo"), 1);
    EXPECT_EQ(DogMachine(d).currentStateName(0), "Idle");
}

TEST(DogButton, ActsOnlyStrictlyWithinReachWithInputUnlockedAndTheDropSoundNeedsABagTimeFirst) {
    struct Case {
        float dogX;
        bool locked;
        bool picksUp;
    };
    for (const Case c : {Case{-2.99f, false, true}, Case{-3, false, false}, Case{-2.99f, true, false}}) {
        Dog d;
        // Both held still at the same height, so the distance is exactly |dogX|.
        d.world.Get<platform::Rigidbody>("Player").constraints = platform::Freeze::All;
        d.dogBody().constraints = platform::Freeze::All;
        d.world.Object("Player").transform().SetPosition(Vector3(0, 1, 0));
        d.dog().SetPosition(Vector3(c.dogX, 1, 0));
        d.world.Get<playerStopper>("Player").disableInput = c.locked;
        d.Tap("Tuvodrop");
        EXPECT_EQ(d.bag().grabbed, c.picksUp) << c.dogX << " " << c.locked;
        // Never in the bag: no drop sound however long it stays out.
        if (!c.picksUp) {
            d.world.Step(10);
            EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Drop_Tuvo"), 0);
        }
    }
}

TEST(DogCommands, DropAndPickUpTogetherEndInTheBagWithoutRepeatingTheSound) {
    Dog d;
    d.bag().forceDropTuvo = true;
    d.bag().forcePickupTuvo = true;
    d.world.StepSeconds(1);
    EXPECT_TRUE(d.bag().grabbed);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Pickup_Tuvo"), 1);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Drop_Tuvo"), 0);
    // The drop alone, every frame while set; the commands are not cleared here.
    d.bag().forcePickupTuvo = false;
    d.world.Step(3);
    EXPECT_FALSE(d.bag().grabbed);
    EXPECT_TRUE(d.bag().forceDropTuvo);
    EXPECT_EQ(d.OneShots("event:/Corvel/Corvel_Drop_Tuvo"), 1);
    d.Tap("Tuvodrop"); // picked up by the button, dropped again by the command in the next frame
    d.world.Step();
    EXPECT_FALSE(d.bag().grabbed);
}

TEST(DogBagMeshes, TheFullBagWinsAndTheBlackoutClearsBothCommands) {
    struct Case {
        bool grabbed, empty, full, blackout;
        bool fullShown;
    };
    for (const Case c : {Case{false, false, false, false, false}, Case{true, false, false, false, true},
                         Case{true, true, false, false, false}, Case{false, false, true, false, true},
                         Case{false, true, true, false, true}, Case{true, true, true, true, true}}) {
        Dog d;
        d.bag().grabbed = c.grabbed;
        d.bag().forceBagEmpty = c.empty;
        d.bag().forceBagFull = c.full;
        if (c.blackout) {
            d.world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
            d.world.Step(); // the life controller raises the blackout
        }
        d.world.Step();
        const bool full = d.world.Object("Player/BagFull").activeSelf();
        EXPECT_EQ(full, c.fullShown) << c.grabbed << c.empty << c.full << c.blackout;
        EXPECT_NE(full, d.world.Object("Player/BagEmpty").activeSelf());
        EXPECT_EQ(d.bag().forceBagEmpty, c.empty && !c.blackout);
        EXPECT_EQ(d.bag().forceBagFull, c.full && !c.blackout);
    }
}

TEST(DogZones, ForcedPickUpOnEntryAndTheDropZoneClearsOnlyTheFlag) {
    Dog d(dogtest::Near(), R"({"name": "PickupZone", "tag": "ForceTuvoPickup", "position": [20, 1, 0],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}]},
        {"name": "DropZone", "tag": "Droptuvocol", "position": [40, 1, 0],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}]})");
    d.world.Object("Player").transform().SetPosition(Vector3(20, 1, 0));
    d.world.Step(2);
    EXPECT_TRUE(d.bag().grabbed);
    d.world.StepSeconds(1); // spun into the bag
    ASSERT_EQ(d.world.Object("TUVO/Body/Hips").transform().localScale(), Vector3::zero());
    d.world.Object("Player").transform().SetPosition(Vector3(40, 1, 0));
    d.world.Step(2);
    EXPECT_FALSE(d.bag().grabbed);
    EXPECT_FALSE(d.world.Get<platform::CapsuleCollider>("TUVO").enabled());
    EXPECT_TRUE(DogMachine(d).GetBool("InBag"));
    EXPECT_EQ(d.world.Object("TUVO/Body/Hips").transform().localScale(), Vector3::zero());
}

TEST(DogButtonGroup, ShownFromTheStartUnlessTheDogWasNeverMetAndByItsZone) {
    struct Case {
        int stored; // -1: no key
        bool shown;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, true}}) {
        platform::testing::World w(
            dogtest::With(herotest::HeroScene(),
                          R"({"name": "DogButtons"}, {"name": "Zone", "position": [30, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "showTuvoBtn"}]})"));
        if (c.stored >= 0) platform::Preferences::SetInt("metTuvo", c.stored);
        auto* buttons = w.Object("Player").AddComponent<tuvoBtnCtrl>();
        buttons->tuvoBtnGrp = &w.Object("DogButtons");
        w.Step();
        EXPECT_EQ(w.Object("DogButtons").activeSelf(), c.shown) << c.stored;
        EXPECT_EQ(buttons->metTuvo, std::max(c.stored, 0));
        w.Object("Player").transform().SetPosition(Vector3(30, 1, 0));
        w.Step(2);
        EXPECT_TRUE(w.Object("DogButtons").activeSelf());
        EXPECT_EQ(platform::Preferences::GetInt("metTuvo"), 1);
    }
}

TEST(DogLeash, WithTheHerosDogTheLeashBlackoutPutsTheDogInTheBagAndEnds) {
    herotest::SceneOptions o = dogtest::Near();
    o.dogX = -400;
    o.tuvoResetDistance = 350;
    Dog d(o);
    auto& life = d.world.Get<lifeControl>("Player");
    int darkFrames = 0;
    for (int i = 0; i < 90; ++i) {
        d.world.Step();
        if (life.noOneCanSee) ++darkFrames;
    }
    EXPECT_GT(darkFrames, 0);
    EXPECT_FALSE(life.noOneCanSee);
    EXPECT_LT(d.world.Get<platform::ScreenTexture>("BlackOut").color.a, 0.05f);
    EXPECT_FALSE(life.canDie); // no death was asked for
    EXPECT_TRUE(d.bag().grabbed);
    EXPECT_LT(Vector3::Distance(d.dog().position(), d.At("Player")), 2);
}

TEST(DogLeash, TheDogInTheBagKeepsTheScreenClearAndADogNotTheHerosHasNoLeash) {
    for (bool haveTuvo : {true, false}) {
        Dog d(dogtest::Near(haveTuvo));
        if (haveTuvo) d.Tap("Tuvodrop");
        // The hero is carried far off; an owned dog goes with him in the bag.
        for (int i = 1; i <= 60; ++i) {
            d.world.Object("Player").transform().SetPosition(Vector3(i * 6.f, 1, 0));
            d.world.Step();
            EXPECT_EQ(d.world.Get<platform::ScreenTexture>("BlackOut").color.a, 0) << haveTuvo << " " << i;
        }
        EXPECT_EQ(d.bag().grabbed, haveTuvo);
        EXPECT_EQ(Vector3::Distance(d.dog().position(), d.At("Player")) < 2, haveTuvo);
    }
}

} // namespace
