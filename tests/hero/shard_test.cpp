// Shards: the flight to the hero and the collection, the counter's text, banking at the checkpoint (key,
// record, sync flag, collector achievement), the count across deaths, the level start after a continue,
// and each shard's banked mark kept across a continue and a program restart.
#include <gtest/gtest.h>

#include "hero/Checkpoint.h"
#include "hero/shardFrame.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/SavedGameData.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/InputDriver.h"
#include "tests/hero/ShardScene.h"
#include "world/TriggerParent.h"

using platform::Preferences;
using shardtest::kCollectionPoint;
using Zorvik::SavedGameData;

namespace {

// The three fixtures add nothing to the shared one; they only sort the tests into suites for
// flight, banking and level start.
struct ShardFlight : shardtest::Shards {};
struct ShardBanking : shardtest::Shards {};
struct ShardStart : shardtest::Shards {};

TEST_F(ShardFlight, AShardMakesItsOwnProbeAndRepairsItsTagAndTrigger) {
    // ShardB comes without a tag and with a "Reach" probe of its own, so the level covers both
    // ways a shard can get its triggerParent: made at the start or found among its children.
    Make(shardtest::Counter() + "," + shardtest::CheckPoint("CheckPoint1", 30) + "," +
         shardtest::Shard("ShardA", 10, "CheckPoint1") + "," +
         R"({"name": "ShardB", "position": [20, 1, 0], "components": [{"type": "SphereCollider"},
            {"type": "Coin", "gui": "ShardCount", "myCheck": "CheckPoint1"}],
            "children": [{"name": "Reach", "components": [{"type": "SphereCollider", "isTrigger": true,
                "radius": 2}, {"type": "TriggerParent"}]}]})");
    GameObject& a = w->Object("ShardA");
    EXPECT_EQ(a.tag, "Coin");
    EXPECT_TRUE(a.GetComponent<platform::SphereCollider>()->isTrigger);
    GameObject& bounds = w->Object("ShardA/Bounds");
    EXPECT_EQ(bounds.transform().position(), Vector3(10, 1, 0));
    EXPECT_FLOAT_EQ(bounds.GetComponent<platform::SphereCollider>()->radius, 7);
    EXPECT_TRUE(bounds.GetComponent<platform::SphereCollider>()->isTrigger);
    EXPECT_EQ(bounds.GetComponent<TriggerParent>()->tagsToCheck, std::vector<std::string>{"Player"});
    EXPECT_EQ(coin("ShardA").triggerParent.get(), bounds.GetComponent<TriggerParent>());
    // A shard with a probe of its own keeps it.
    EXPECT_EQ(coin("ShardB").triggerParent.get(), w->Object("ShardB/Reach").GetComponent<TriggerParent>());
    // One child means that no "Bounds" was added beside "Reach".
    EXPECT_EQ(w->Object("ShardB").transform().childCount(), 1);
    EXPECT_EQ(counter().coinsInLevel, 2);
    EXPECT_EQ(shown(), "0/2");
}

// The distances follow from the shard at x = 10 and its probe of radius 7, whose near edge is at x
// = 3. At 2.2 the hero's body reaches 2.7 and stays outside; at 4.5 it reaches 5 and is well
// inside. A change to the probe's radius or to his collider moves both numbers.
TEST_F(ShardFlight, ItFliesEverFasterOnceTheHeroIsWithinSevenUnitsAndIsCollectedWithinOne) {
    Make();
    w->StepSeconds(1);
    EXPECT_EQ(at("ShardA"), Vector3(10, 1, 0)) << "spinning in its place";
    // Just outside the probe (his body reaches half a unit toward it) nothing happens.
    MoveHero(2.2f);
    w->Step(5);
    EXPECT_FALSE(coin("ShardA").activated);
    EXPECT_EQ(at("ShardA"), Vector3(10, 1, 0));

    MoveHero(4.5f);
    int flying = 0;
    // Starts above any gap that can occur here, so the first measured frame passes the "closer"
    // check.
    float distance = 99;
    // The limit of 60 frames ends the loop even if the shard is never collected; the assertion
    // after it then reports that.
    for (int i = 0; i < 60 && !coin("ShardA").collected; ++i) {
        w->Step();
        // Collection clears `activated` and moves the shard to the collection point in the same
        // frame. Without this condition that last frame would be measured too, and the jump away
        // from the hero would break the "closer every frame" rule.
        if (coin("ShardA").activated) {
            ++flying;
            const float d = Vector3::Distance(at("ShardA"), w->Object("Player").transform().position());
            EXPECT_LT(d, distance) << "closer every frame";
            distance = d;
        }
    }
    ASSERT_TRUE(coin("ShardA").collected);
    // Every frame of flight added 0.2 to the approach rate; the frame of collection adds none.
    EXPECT_NEAR(coin("ShardA").startSpeed, 5 + 0.2f * static_cast<float>(flying), 1e-3);
    EXPECT_GT(flying, 5);
    EXPECT_FALSE(coin("ShardA").activated);
    EXPECT_EQ(at("ShardA"), kCollectionPoint);
    EXPECT_EQ(shown(), "1/3");
    EXPECT_EQ(counter().coinsCollected, 1);
    // Collected and saved are separate counts: picking a shard up raises only the first, and
    // entering a checkpoint raises the second.
    EXPECT_EQ(counter().coinsSaved, 0);
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_Coin_Collect"), 1);
    // The sound is placed at (0, 500, 0), far above the level, and not where the hero met the
    // shard near x = 10.
    EXPECT_EQ(w->Events("audio.oneshot").back().data["position"], platform::Json::array({0, 500, 0}));
    // Not banked: nothing stored.
    EXPECT_FALSE(Preferences::HasKey("coinsSaved"));
    w->Step(30);
    EXPECT_EQ(counter().coinsCollected, 1) << "collected once";
}

TEST_F(ShardFlight, ItSpinsEightyDegreesASecondAboutTheWorldUp) {
    Make();
    const Quaternion before = w->Object("ShardA").transform().rotation();
    // Thirty frames make up one second here, so the angle turned is the speed in degrees per
    // second. It stays below 180, where Quaternion::Angle, which gives the smaller angle between
    // two rotations, would begin to count back.
    w->Step(30);
    const float turned = Quaternion::Angle(before, w->Object("ShardA").transform().rotation());
    EXPECT_NEAR(turned, 80, 0.5);
    // A turn about the world's up axis keeps a level forward vector level; a turn about a tilted
    // axis would give it a height.
    const Vector3 forward = w->Object("ShardA").transform().forward();
    EXPECT_NEAR(forward.y, 0, 1e-4);
}

TEST_F(ShardBanking, EnteringItsCheckpointBanksEachCollectedShardOnceAndStoresTheCount) {
    Make();
    Collect("ShardA");
    Collect("ShardB");
    EXPECT_EQ(shown(), "2/3");
    // Cleared by hand so that finding it set further down can only come from what happens after
    // this line.
    Zorvik::DataSyncWatcher::Instance()->shouldSync = false;
    Enter(30);
    EXPECT_TRUE(coin("ShardA").itsYours);
    EXPECT_TRUE(coin("ShardB").itsYours);
    EXPECT_EQ(counter().coinsSaved, 2);
    // The same count is kept in three places that have to agree: the counter's coinsSaved, the
    // "coinsSaved" preference and the coinCounter field of the saved record. The marks per shard
    // come on top of these.
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 2);
    EXPECT_EQ(SavedGameData::fields().coinCounter, 2);
    EXPECT_EQ(Preferences::GetInt("Shard_ShardA_Banked"), 1);
    EXPECT_EQ(Preferences::GetInt("Shard_ShardB_Banked"), 1);
    EXPECT_FALSE(Preferences::HasKey("Shard_ShardC_Banked"));
    EXPECT_TRUE(bool(Zorvik::DataSyncWatcher::Instance()->shouldSync));
    EXPECT_EQ(shown(), "2/3");
    EXPECT_EQ(CollectorRequests(), 0);
    // Entering again, and dying after it, banks nothing more; banked shards stay at the collection point.
    Enter(0);
    // He was taken to x = 0 first, so this is a second entry and not a longer stay. Both shards
    // are still flagged as collected, and it is itsYours that tells them from newly collected
    // ones.
    Enter(30);
    Die();
    EXPECT_EQ(counter().coinsSaved, 2);
    EXPECT_EQ(counter().coinsCollected, 2);
    EXPECT_EQ(at("ShardA"), kCollectionPoint);
    EXPECT_EQ(at("ShardB"), kCollectionPoint);
}

TEST_F(ShardBanking, ADeathBeforeTheCheckpointPutsTheShardBackAndTakesItOffTheCountOnce) {
    Make();
    Collect("ShardA");
    Collect("ShardB");
    Die();
    // No checkpoint was entered, so he returns to the start of the level at x = 0.
    EXPECT_NEAR(w->Object("Player").transform().position().x, 0, 1e-3);
    EXPECT_EQ(counter().coinsCollected, 0) << "each shard taken off once, however long the blackout";
    EXPECT_EQ(shown(), "0/3");
    EXPECT_EQ(at("ShardA"), Vector3(10, 1, 0));
    EXPECT_EQ(at("ShardB"), Vector3(20, 1, 0));
    // `collected` therefore doesn't mean that the shard is in the hero's possession: after a death
    // it is true for a shard lying in its place again. canGetCoin is the flag that says it can be
    // picked up once more.
    EXPECT_TRUE(coin("ShardA").collected) << "stays set through the death";
    EXPECT_TRUE(coin("ShardA").canGetCoin);
    // Collected again, it counts again; banking counts it once.
    Collect("ShardA");
    EXPECT_EQ(shown(), "1/3");
    Enter(30);
    // Banking goes by the `collected` flag, which outlasts the death. Traced through: the shown
    // count goes 2, 0, 1, while the saved count goes from 0 straight to 2, so the saved count can
    // be the higher of the two.
    EXPECT_EQ(counter().coinsSaved, 2) << "B, lost and not collected again, is banked too";
    EXPECT_EQ(counter().coinsCollected, 1) << "while the shown count stays one lower";
    EXPECT_EQ(shown(), "1/3");
    EXPECT_EQ(at("ShardB"), kCollectionPoint);
}

TEST_F(ShardBanking, AShardPastTheCheckpointIsLostInADeathWhileTheBankedOnesStay) {
    Make();
    Collect("ShardA");
    Enter(30);
    Collect("ShardC");
    EXPECT_EQ(shown(), "2/3");
    Die();
    EXPECT_NEAR(w->Object("Player").transform().position().x, 30, 1e-2) << "back at the checkpoint";
    // Two collected less the unbanked ShardC leaves one; ShardA was banked at x = 30 and is not
    // taken off.
    EXPECT_EQ(shown(), "1/3");
    EXPECT_EQ(counter().coinsSaved, 1);
    EXPECT_EQ(at("ShardA"), kCollectionPoint);
    EXPECT_EQ(at("ShardC"), Vector3(45, 1, 0));
}

TEST_F(ShardBanking, AnOvershotShardStaysAtTheCollectionPointThroughADeath) {
    Make(shardtest::Counter() + "," + shardtest::CheckPoint("CheckPoint1", 30) + "," +
         shardtest::Shard("ShardA", 10, "CheckPoint1", R"(, "overshot": true)"));
    Collect("ShardA");
    Die();
    // The `overshot` key affects only where the shard ends up. The count is handled apart from it
    // and falls from 1 to 0 as for other lost shards.
    EXPECT_EQ(at("ShardA"), kCollectionPoint);
    EXPECT_EQ(shown(), "0/1") << "still taken off the count";
}

TEST_F(ShardBanking, TheCountStaysWithinNoneAndTheShardsOfTheLevel) {
    struct Case {
        const char* what;
        int setTo; // coinsCollected forced before the action
        bool collect;
        int expected;
    };
    for (const Case& c :
         {Case{"a collection at the top", 3, true, 3}, Case{"a death at none", 0, false, 0}}) {
        SCOPED_TRACE(c.what);
        Make();
        // Both cases need a collected shard: the death has to have something to take off, or the
        // lower bound would not be put to use.
        Collect("ShardA");
        // Puts the count right at its bound, so the next step would carry it past: 3 + 1 would be
        // 4 with three shards in the level, and 0 - 1 would be -1.
        counter().coinsCollected = c.setTo;
        if (c.collect)
            Collect("ShardB");
        else
            Die();
        EXPECT_EQ(counter().coinsCollected, c.expected);
    }
    // Calls from outside are bounded the same way.
    Make();
    // CoinGet does not refuse a shard it has already counted, so calls for ShardA alone take the
    // count from 0 to 3. The level's total stops it there, not the shard's own state.
    for (int i = 0; i < 5; ++i)
        coin("ShardA").CoinGet();
    EXPECT_EQ(shown(), "3/3");
}

TEST_F(ShardBanking, BankingTheLastShardAsksForTheCollectorAchievement) {
    Make();
    Collect("ShardA");
    Collect("ShardB");
    Enter(30);
    EXPECT_EQ(counter().coinsSaved, 2);
    EXPECT_EQ(CollectorRequests(), 0);
    Collect("ShardC");
    Enter(60);
    EXPECT_EQ(counter().coinsSaved, 3);
    // This has to be an assertion that ends the test, since back() on an empty list in the next
    // line is undefined.
    ASSERT_EQ(CollectorRequests(), 1);
    EXPECT_EQ(w->Events("services.facade").back().data["id"], "placeholder-mobile-ach-the-collector");
}

TEST_F(ShardBanking, AShardLeftBehindItsCheckpointWaitsAtTheCollectionPoint) {
    Make();
    Collect("ShardA");
    Enter(30);
    EXPECT_EQ(at("ShardB"), kCollectionPoint) << "passed by: gone for this play";
    EXPECT_FALSE(coin("ShardB").collected);
    // x = 18 is only 2 units from where ShardB stood, well within a probe's reach, yet nothing is
    // collected because the shard itself has gone.
    Enter(18);
    EXPECT_EQ(counter().coinsCollected, 1);
    EXPECT_EQ(counter().coinsSaved, 1);
}

TEST_F(ShardBanking, EachBankingAtTheTopAsksAgainAndTheCountGoesNoHigher) {
    // A count from before shards were marked one by one: every shard of the level is counted banked,
    // but none is marked.
    Make(shardtest::ThreeShards(), [] { shardtest::Continue(3); });
    EXPECT_EQ(shown(), "3/3");
    // ShardA carries no mark, so it is still in play although the count already includes it.
    // Collecting and banking it leaves both counts at 3.
    Collect("ShardA");
    Enter(30);
    EXPECT_EQ(counter().coinsSaved, 3);
    EXPECT_EQ(CollectorRequests(), 1);
    Collect("ShardC");
    Enter(60);
    // The request depends on banking while the saved count is at the level's total, not on
    // reaching the total for the first time. Whatever receives it has to expect repeats.
    EXPECT_EQ(CollectorRequests(), 2);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 3);
}

TEST_F(ShardStart, AContinueShowsTheBankedCountAsCollectedAndTheConsoleEditionStartsFromNone) {
    struct Case {
        bool xbox;
        int canload;
        const char* shown;
    };
    for (const Case& c : {Case{false, 1, "2/3"}, Case{true, 1, "0/3"}, Case{false, 0, "0/3"}}) {
        SCOPED_TRACE(std::string(c.xbox ? "console " : "") + "canload " + std::to_string(c.canload));
        const std::string level = shardtest::Counter() + "," + shardtest::CheckPoint("CheckPoint1", 30) +
                                  "," + shardtest::Shard("ShardA", 10, "CheckPoint1") + "," +
                                  shardtest::Shard("ShardB", 20, "CheckPoint1") + "," +
                                  shardtest::Shard("ShardC", 25, "CheckPoint1");
        Make(
            level,
            [&] {
                // The counter takes these values when the level starts, so they must be stored
                // before that; writing them afterwards would not change the count shown.
                Preferences::SetInt("canload", c.canload);
                Preferences::SetInt("coinsSaved", 2);
            },
            {}, c.xbox);
        EXPECT_EQ(counter().canloadgame, c.canload);
        EXPECT_EQ(shown(), c.shown);
        // At the start the two counts are equal, 2 and 2 or 0 and 0, since nothing has yet been
        // collected without being banked.
        EXPECT_EQ(counter().coinsSaved, counter().coinsCollected);
    }
    // A stored count beyond the level's shards, or below none, is brought within them.
    for (int stored : {26, -4}) {
        Make(shardtest::ThreeShards(), [&] { shardtest::Continue(stored); });
        // With three shards in the level, a stored 26 becomes 3 and a stored -4 becomes 0.
        EXPECT_EQ(counter().coinsSaved, stored > 0 ? 3 : 0);
    }
}

TEST_F(ShardStart, AShardBankedBeforeAContinueIsNeitherCollectedNorBankedAgain) {
    Make(shardtest::ThreeShards(), [] {
        // The stored count and the mark describe the same shard, so the level starts at 1 and not
        // at 2.
        shardtest::Continue(1);
        Preferences::SetInt("Shard_ShardA_Banked", 1);
    });
    EXPECT_EQ(shown(), "1/3");
    EXPECT_EQ(at("ShardA"), kCollectionPoint) << "out of play from the start";
    EXPECT_TRUE(coin("ShardA").itsYours);
    // The hero runs through where it was, and on through its checkpoint: it counts neither time.
    MoveHero(8);
    w->Step(40);
    EXPECT_EQ(counter().coinsCollected, 1);
    Collect("ShardB");
    Enter(30);
    // One from before plus ShardB makes 2; a second banking of ShardA at the same checkpoint would
    // have made 3.
    EXPECT_EQ(counter().coinsSaved, 2);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 2);
    EXPECT_EQ(shown(), "2/3");
    // A death keeps it out of play too.
    Die();
    EXPECT_EQ(at("ShardA"), kCollectionPoint);
    EXPECT_EQ(counter().coinsCollected, 2);
}

TEST_F(ShardStart, MarksOfAnEarlierProgressGoWhenTheLevelStartsWithoutIt) {
    // A fresh start: the banked count begins from none, and so do the marks, or the shards could never
    // count again.
    Make(shardtest::ThreeShards(), [] {
        Preferences::SetInt("canload", 0);
        Preferences::SetInt("coinsSaved", 1);
        Preferences::SetInt("Shard_ShardA_Banked", 1);
    });
    EXPECT_FALSE(Preferences::HasKey("Shard_ShardA_Banked"));
    EXPECT_EQ(at("ShardA"), Vector3(10, 1, 0));
    w->StepSeconds(8); // a new game: its intro fall first
    Collect("ShardA");
    Enter(30);
    // The stored 1 was dropped at the start, so this 1 is ShardA banked anew; keeping the old
    // count would give 2.
    EXPECT_EQ(counter().coinsSaved, 1);
    EXPECT_EQ(Preferences::GetInt("Shard_ShardA_Banked"), 1);
}

TEST_F(ShardStart, MarkedShardsCountEvenWhenTheStoredCountLostThem) {
    // An older cloud copy put back the count, but this device's marks say two shards are banked.
    Make(shardtest::ThreeShards(), [] {
        // Count and marks disagree on purpose. The level starts from the higher: a stored 0 with
        // two marks gives 2, just as a stored 3 without marks stays 3 in the test of banking at
        // the top.
        shardtest::Continue(0);
        Preferences::SetInt("Shard_ShardA_Banked", 1);
        Preferences::SetInt("Shard_ShardB_Banked", 1);
    });
    EXPECT_EQ(shown(), "2/3");
    EXPECT_EQ(counter().coinsSaved, 2);
    // ShardA and ShardB belong to this checkpoint but are already marked, so entering it adds
    // nothing and ShardC brings the count from 2 to 3.
    Enter(30);
    Collect("ShardC");
    Enter(60);
    EXPECT_EQ(counter().coinsSaved, 3);
    EXPECT_EQ(CollectorRequests(), 1) << "every shard of the level is banked";
}

TEST_F(ShardStart, ShardsSharingANameAreWarnedAbout) {
    Make(shardtest::Counter() + "," + shardtest::CheckPoint("CheckPoint1", 30) + "," +
         shardtest::Shard("Shard", 10, "CheckPoint1") + "," + shardtest::Shard("Shard", 20, "CheckPoint1"));
    // The key is built from the object's name, as in "Shard_ShardA_Banked". Two shards called
    // "Shard" would share "Shard_Shard_Banked", and banking one would mark the other as well, so
    // names must be unique within a level.
    EXPECT_TRUE(w->Logged("shards named \"Shard\" share one banked key", platform::LogLevel::Warning));
}

TEST_F(ShardStart, BankedShardsAreKeptAcrossAProgramRestartWithTheSameDataDirectory) {
    platform::testing::TempDir data("corvel-shards");
    platform::testing::WorldOptions wo;
    // Both runs get these same options; the shared directory is what carries the progress from one
    // to the other.
    wo.userDataDir = data.path();
    Make(
        shardtest::ThreeShards(), [] {}, wo);
    Collect("ShardA");
    Collect("ShardB");
    Enter(30);
    // ShardC is collected past the checkpoint and lost again, so the first run ends with two
    // shards banked and one that must not be carried over.
    Collect("ShardC");
    Die();
    EXPECT_EQ(shown(), "2/3");
    // The first world has to be gone before the second one opens the same directory.
    w.reset(); // the program ends

    // The next run continues, from the level's start.
    Make(
        shardtest::ThreeShards(), [] {}, wo);
    EXPECT_EQ(shown(), "2/3");
    EXPECT_EQ(at("ShardA"), kCollectionPoint);
    EXPECT_EQ(at("ShardB"), kCollectionPoint);
    EXPECT_EQ(at("ShardC"), Vector3(45, 1, 0));
    // The next moves take him within 2 units of where ShardA and ShardB stood and then into their
    // checkpoint, so a shard wrongly back in play would be collected and banked, and the count
    // would pass 2.
    MoveHero(8);
    w->Step(20);
    MoveHero(18);
    w->Step(20);
    Enter(30);
    EXPECT_EQ(counter().coinsSaved, 2);
    Collect("ShardC");
    Enter(60);
    EXPECT_EQ(counter().coinsSaved, 3);
    EXPECT_EQ(shown(), "3/3");
}

TEST_F(ShardFlight, AFramesPictureShowsOnceMoreThanItsNumberOfShardsAreCollected) {
    Make(shardtest::ThreeShards() + R"(, {"name": "Frame", "components": [{"type": "shardFrame",
        "coinCollection": "ShardCount", "number": 1, "myPicture": "Picture"}]}, {"name": "Picture"})");
    EXPECT_FALSE(w->Object("Picture").activeSelf());
    Collect("ShardA");
    EXPECT_FALSE(w->Object("Picture").activeSelf()) << "one is not more than one";
    Collect("ShardB");
    EXPECT_TRUE(w->Object("Picture").activeSelf());
    // The picture follows the current count and not a high mark: no checkpoint was entered, so the
    // death takes the count from 2 to 0 and hides it again.
    Die();
    EXPECT_FALSE(w->Object("Picture").activeSelf());
}

TEST_F(ShardFlight, TheFirstShardShowsItsExplanationForFourSecondsAfterOneOrUntilStart) {
    for (bool pressStart : {false, true}) {
        SCOPED_TRACE(pressStart ? "Start pressed" : "left to run");
        Make(shardtest::ThreeShards() + R"(, {"name": "ShardCard"})", [] {});
        coin("ShardA").firstShard = true;
        coin("ShardA").shardInstruction = &w->Object("ShardCard");
        // The card is created active, so it is hidden by hand; its showing later can then only
        // come from the collection.
        w->Object("ShardCard").SetActive(false);
        Collect("ShardA");
        // The time of collection is the zero point for the checks below: the card is due after 1
        // second and goes after 4 more, at t + 5.
        const double t = w->time();
        EXPECT_FALSE(w->Object("ShardCard").activeSelf());
        w->StepSeconds(1.05);
        EXPECT_TRUE(w->Object("ShardCard").activeSelf());
        if (pressStart) {
            platform::testing::InputDriver(*w).Press("Start");
            w->Step();
            EXPECT_FALSE(w->Object("ShardCard").activeSelf());
            platform::testing::InputDriver(*w).Release("Start");
            // Runs to about t + 6, past the time when the sequence would have ended, so neither
            // the delayed showing nor a later step may bring the card back.
            w->StepSeconds(5);
            EXPECT_FALSE(w->Object("ShardCard").activeSelf()) << "the sequence was stopped";
        } else {
            // Steps to t + 4.9 whatever time has passed since the collection, and the next 0.2
            // seconds lead to t + 5.1. The two checks thus enclose the end at t + 5 with a few
            // frames to spare on each side.
            w->StepSeconds(t + 4.9 - w->time());
            EXPECT_TRUE(w->Object("ShardCard").activeSelf());
            w->StepSeconds(0.2);
            EXPECT_FALSE(w->Object("ShardCard").activeSelf());
        }
    }
}

} // namespace
