// Kill zones: what each kind counts, requests and plays when the hero's probe or body enters, crushing
// once per life, and the zones that are live only while their object falls.
#include <gtest/gtest.h>

#include "mobile/DataSyncWatcher.h"
#include "mobile/SavedGameData.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"
#include "world/FallingObjectKill.h"
#include "world/killbox.h"

using platform::testing::World;

namespace {

// A trigger zone at x = 10 around the hero's height, with the given killbox keys.
std::string Zone(const std::string& keys, const std::string& name = "Zone", float x = 10) {
    // The keys follow directly after the component's type, so they are either empty or begin with
    // a comma. The box is 2 wide, so the default zone reaches from x = 9 to 11.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 0],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
                       {"type": "killbox")" +
           keys + "}]}";
}

struct KillWorld : hazardtest::Level {
    // Counts started event instances by path. One-shots are counted separately by
    // hazardtest::OneShots, which is why the fall sound is checked here and the fire and impale
    // sounds there.
    int Starts(const std::string& path) {
        int n = 0;
        for (const auto& e : w->Events("audio.start"))
            if (e.data["path"] == path) ++n;
        return n;
    }
};

TEST_F(KillWorld, AFallPitCountsTheFallInTheKeysTheRecordAndGameOverAndRequestsTheDeath) {
    Build(Zone(""));
    MoveHero(10);
    w->Step();
    EXPECT_EQ(deaths().deathFall, 1);
    EXPECT_EQ(deaths().deathTotal, 1);
    // The default of -1 tells a key that was not written from a stored zero.
    EXPECT_EQ(platform::Preferences::GetInt("deathFall", -1), 1);
    EXPECT_EQ(Zorvik::SavedGameData::fields().deathFall, 1);
    EXPECT_TRUE(bool(Zorvik::DataSyncWatcher::Instance()->shouldSync));
    const auto events = hazardtest::Analytics(*w, "GameOver");
    // The assertion guards the access to events[0] below and also rules out a second report for
    // the same death.
    ASSERT_EQ(events.size(), 1u);
    const platform::Json& e = events[0];
    EXPECT_EQ(e.size(), 3u); // only the cause that rose, plus the two checkpoint keys
    // The types are part of the contract: the cause is sent as an integer, the checkpoint index as
    // a floating-point number even when it is 0.
    EXPECT_TRUE(e["DeathByFalling"].is_number_integer());
    EXPECT_EQ(e["DeathByFalling"], 1);
    EXPECT_EQ(e["CheckpointName"], "CheckPoint0");
    EXPECT_TRUE(e["CheckpointIndex"].is_number_float());
    EXPECT_EQ(e["CheckpointIndex"].get<float>(), 0.f);
    EXPECT_EQ(Starts("event:/Corvel/Death_Fall"), 1);
    w->Step();
    EXPECT_TRUE(life().canDie); // the request was taken
    // A plain fall does not ask for the ragdoll death, which dieFallSpikes stands for in the table
    // below.
    EXPECT_FALSE(life().dieFallSpikes);
}

// One row of the table: the keys of a zone and what the hero's entry must produce. falls is the
// expected fall count, ragdoll the expected dieFallSpikes, and the last three are numbers of
// sounds.
struct KindCase {
    const char* name;
    const char* keys;
    int falls;
    bool ragdoll;
    int fireSounds, impaleSounds, fallStarts;
};

TEST_F(KillWorld, EachKindOfZoneCountsRequestsAndSoundsItsOwnWayWhenTheProbeEnters) {
    const KindCase cases[] = {
        {"fall pit", "", 1, false, 0, 0, 1},
        {"uncounted pit", R"(, "dontCount": true)", 0, false, 0, 0, 1},
        {"fire pit", R"(, "firepit": true)", 0, true, 1, 0, 0},
        {"spike bed", R"(, "spikes": true)", 0, true, 0, 1, 0},
        {"spikes under water", R"(, "spikes": true, "isWater": true)", 0, true, 0, 0, 0},
        {"zone that cannot kill", R"(, "canKill": false)", 0, false, 0, 0, 0},
    };
    // Each row builds its own scene, so the exact counts start from zero.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Zone(c.keys));
        MoveHero(10);
        w->Step();
        EXPECT_EQ(deaths().deathFall, c.falls);
        EXPECT_EQ(life().dieFallSpikes, c.ragdoll);
        EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Fire"), c.fireSounds);
        EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Impaled"), c.impaleSounds);
        EXPECT_EQ(Starts("event:/Corvel/Death_Fall"), c.fallStarts);
        w->Step();
        // The request is taken one frame after the entry. An uncounted pit still kills, as its
        // fall sound shows; of these rows, just the one with canKill off expects no death.
        EXPECT_EQ(life().canDie, c.fallStarts > 0 || c.ragdoll);
    }
}

TEST_F(KillWorld, ABossLaserEnteredByBodyAndProbeInOneStepCountsOneFallWithFireAndFallSounds) {
    Build(Zone(R"(, "bossLaser": true)"));
    MoveHero(10);
    // Two entries fall into this one step, so each count of one below shows that the second entry
    // added nothing.
    w->Step();
    EXPECT_EQ(deaths().deathFall, 1);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Death_Fire"), 1);
    EXPECT_EQ(Starts("event:/Corvel/Death_Fall"), 1);
    EXPECT_TRUE(life().dieFallSpikes);
}

TEST_F(KillWorld, ADisabledZoneOrACollisionOnlyZoneIgnoresTriggerEntries) {
    for (const char* keys : {R"(, "enabled": false)", R"(, "collision": true)"}) {
        SCOPED_TRACE(keys);
        Build(Zone(keys));
        MoveHero(10);
        w->Step(2);
        EXPECT_EQ(deaths().deathFall, 0);
        EXPECT_FALSE(life().canDie);
    }
}

// A solid crusher at x beside the hero's standing point.
std::string Crusher(const std::string& name, float x) {
    // There is no isTrigger key, so the hero meets the crusher as a solid body. It is 1 wide: at x
    // = 20 its left face is at 19.5, 0.3 from a hero standing at 19.2.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 0],
        "components": [{"type": "BoxCollider", "size": [1, 3, 3]}, {"type": "killbox"}]})";
}

TEST_F(KillWorld, CrushersCountOneSquashPerLifeOverAllZonesButEveryTouchRequestsTheRagdollDeath) {
    Build(Crusher("C1", 20) + "," + Crusher("C2", 40) + "," + Crusher("C3", 60));
    int requests = 0;
    for (float x : {19.2f, 39.2f, 59.2f}) {
        MoveHero(x);
        // Both flags are cleared between touches, so a request seen after the step belongs to this
        // crusher. It may still be waiting in dieFall or already have been taken into canDie, and
        // either one counts.
        life().dieFall = false;
        w->Step();
        if (life().dieFall || life().canDie) ++requests;
        EXPECT_TRUE(life().dieFallSpikes);
        life().canDie = false;
    }
    EXPECT_EQ(requests, 3);
    // Three requests but one squash: canSquish is shared by the zones and stays off after the
    // first until the life ends.
    EXPECT_EQ(deaths().deathSquash, 1);
    EXPECT_FALSE(life().canSquish);
    EXPECT_TRUE(w->Logged("KILLED"));
}

TEST_F(KillWorld, ABoulderZoneKillsOnlyWhileItsBoulderFallsFasterThanFive) {
    Build(R"({"name": "Boulder", "position": [100, 80, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 1},
        {"type": "killbox", "boulder": true}]})");
    for (float vy : {-4.f, -6.f}) {
        SCOPED_TRACE(vy);
        // Without gravity the speed stays as set, so the sign and size of vy alone decide canKill.
        w->Get<platform::Rigidbody>("Boulder").SetVelocity(Vector3(0, vy, 0));
        w->Step();
        EXPECT_EQ(w->Get<killbox>("Boulder").canKill, vy < -5);
    }
}

TEST_F(KillWorld, AFallingObjectsZoneIsLiveOnlyBelowMinusTwo) {
    Build(R"({"name": "Rock", "position": [100, 80, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 1},
        {"type": "killbox"}, {"type": "FallingObjectKill"}]})");
    // Exactly -2 is still harmless, -2.5 switches the zone on, and 0 shows that it is switched off
    // again when the fall ends.
    for (float vy : {-2.f, -2.5f, 0.f}) {
        SCOPED_TRACE(vy);
        w->Get<platform::Rigidbody>("Rock").SetVelocity(Vector3(0, vy, 0));
        w->Step();
        EXPECT_EQ(w->Get<killbox>("Rock").enabled(), vy < -2);
    }
}

TEST_F(KillWorld, TheBlackoutRearmsTheZonesSquashCount) {
    Build(Crusher("C1", 20));
    MoveHero(19.2f);
    w->Step();
    EXPECT_FALSE(w->Get<killbox>("C1").canHitCorvel);
    // Setting the overlay's alpha by hand stands for the blackout, without going through a death.
    w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    w->Step();
    EXPECT_TRUE(w->Get<killbox>("C1").canHitCorvel);
}

} // namespace

namespace {

TEST_F(KillWorld, TheDogInALaserOrOnSpikesRequestsTheDeathWithItsSoundAndCountsNothing) {
    const struct {
        const char* keys;
        const char* sound;
    } cases[] = {{R"(, "bossLaser": true)", "event:/Corvel/Death_Fire"},
                 {R"(, "spikes": true)", "event:/Corvel/Death_Impaled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // The zone is placed far from the hero, so the dog is the one who enters it.
        Build(Zone(c.keys, "Zone", -380));
        // The dog's collider is switched on explicitly, since the entry depends on it.
        w->Get<platform::CapsuleCollider>("TUVO").SetEnabled(true);
        w->Object("TUVO").transform().SetPosition(Vector3(-380, 1, 0));
        w->Step();
        EXPECT_TRUE(life().canDie);
        EXPECT_EQ(hazardtest::OneShots(*w, c.sound), 1);
        // The dog's accident ends the life but raises no death count, and it asks for no ragdoll,
        // unlike the hero on spikes.
        EXPECT_EQ(deaths().deathTotal, 0);
        EXPECT_FALSE(life().dieFallSpikes);
    }
}

} // namespace
