// Checkpoints and the death statistics: the checkpoint record on first and later visits, the dog
// condition, the usage events with their exact keys and value types, and the respawn at the last
// checkpoint after a fall.
#include <gtest/gtest.h>

#include <climits>

#include "hero/Checkpoint.h"
#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/Health.h"
#include "hero/lifeControl.h"
#include "hero/tuvoBtnCtrl.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/SavedGameData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Preferences.h"
#include "tests/hero/HazardScene.h"

using platform::Preferences;
using Zorvik::SavedGameData;

namespace {

// Walks the hero into checkpoints and counts deaths, then compares the places where the results
// are kept: preferences, the saved record, live components and analytics events. Most scenes are
// built first and stepped so that the components start, and only then does Enter place the hero.
// Values a component reads at its start, such as stored counters, must be written between Build
// and the first step. Entering a checkpoint sets the name that later death events carry, which
// ties the checkpoint tests to the counter tests.
std::string CheckPoint(const std::string& name, float x, const std::string& keys = "") {
    // Neither tag nor trigger flag set: the checkpoint repairs both itself.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 0],
        "components": [{"type": "BoxCollider", "size": [2, 4, 4]}, {"type": "Checkpoint")" +
           keys + "}]}";
}

struct Checkpoints : hazardtest::Level {
    void Build(const std::string& extra, hazardtest::Options o = {}) { Level::Build(extra, o, 0); }
    // The hero is placed, not walked, so going from 0 to 15 doesn't touch a checkpoint at 5. A
    // checkpoint reaches 1 unit either side of its x, and the two steps let the entry be handled.
    // A nonzero z puts him off the checkpoint's depth.
    void Enter(float x, float z = 0) {
        w->Object("Player").transform().SetPosition(Vector3(x, 1, z));
        w->Step(2);
    }
};

TEST_F(Checkpoints, TheFirstVisitWritesTheRecordUnlocksTheChapterSendsCheckpointAndMovesTheRespawn) {
    Build(CheckPoint("CheckPoint3", 5, R"(, "chapterIdx": 2)"));
    w->Step(3);
    EXPECT_EQ(w->Object("CheckPoint3").tag, "Respawn");
    EXPECT_TRUE(w->Get<platform::BoxCollider>("CheckPoint3").isTrigger);
    // Cleared after the start-up steps, so that finding it true later proves the visit itself
    // asked for the sync.
    Zorvik::DataSyncWatcher::Instance()->shouldSync = false;
    Enter(5, 0.4f);
    auto& cp = w->Get<Checkpoint>("CheckPoint3");
    EXPECT_TRUE(cp.playerEntered);
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    EXPECT_EQ(Preferences::GetFloat("x"), 5.f);
    EXPECT_EQ(Preferences::GetFloat("y"), 1.f);
    // The hero entered at a depth of 0.4, so 0 shows that the checkpoint's own position is stored,
    // not his.
    EXPECT_EQ(Preferences::GetFloat("z"), 0.f);
    EXPECT_EQ(Preferences::GetInt("Chapter_2_Unlocked"), 1);
    EXPECT_EQ(Preferences::GetInt("Checkpoint_CheckPoint3_Unlocked"), 1);
    EXPECT_TRUE(SavedGameData::fields().canload);
    EXPECT_EQ(SavedGameData::fields().playerPos, Vector3(5, 1, 0));
    EXPECT_TRUE(SavedGameData::fields().chapterFlags[2]);
    EXPECT_TRUE(bool(Zorvik::DataSyncWatcher::Instance()->shouldSync));
    const auto events = hazardtest::Analytics(*w, "Checkpoint");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (platform::Json{{"CheckpointIndex", 3.0}, {"CheckpointName", "CheckPoint3"}}));
    // Comparing the whole object may not tell 3 from 3.0, so the number type is checked
    // separately.
    EXPECT_TRUE(events[0]["CheckpointIndex"].is_number_float());
    EXPECT_EQ(deaths().CurrentCheckpoint, "CheckPoint3");
    // The respawn point is held in two components, and both must move together.
    EXPECT_EQ(w->Get<lifeControl>("Player").respawnPos, Vector3(5, 1, 0));
    EXPECT_EQ(w->Get<Health>("Player").respawnPos, Vector3(5, 1, 0));
    EXPECT_NEAR(w->Object("Player").transform().position().z, 0, 1e-3); // his depth
}

TEST_F(Checkpoints, ALaterVisitRewritesTheRecordButSendsNoSecondCheckpointEvent) {
    Build(CheckPoint("CheckPoint3", 5) + "," + CheckPoint("CheckPoint4", 15));
    w->Step(3);
    // The key alone marks a checkpoint as visited. CheckPoint4 is entered for the first time in
    // this scene but must still send no event.
    Preferences::SetInt("Checkpoint_CheckPoint4_Unlocked", 1); // visited in an earlier run
    Enter(5);
    // Leaving the volume makes the following Enter(5) a new entry instead of a continued stay.
    Enter(0);
    Preferences::SetFloat("x", 99);
    Enter(5);
    Enter(15);
    EXPECT_EQ(Preferences::GetFloat("x"), 15.f);
    const auto events = hazardtest::Analytics(*w, "Checkpoint");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["CheckpointName"], "CheckPoint3");
    // The current checkpoint follows the hero even when no event is sent, so later deaths are
    // reported under the right name.
    EXPECT_EQ(deaths().CurrentCheckpoint, "CheckPoint4");
}

TEST_F(Checkpoints, ADogCheckpointSavesOnlyWithTheDogInTheBagAndAFinalOneOnlyMarksTheEntry) {
    Build(CheckPoint("CheckPoint5", 5, R"(, "needTuvo": true)") + "," +
          CheckPoint("CheckPoint9", 15, R"(, "finalCheckpoint": true)"));
    w->Step(3);
    Enter(5, 0.4f);
    // Without the dog the entry is still marked and the hero is still drawn to the checkpoint's
    // depth; only the saving and the respawn point are held back.
    EXPECT_TRUE(w->Get<Checkpoint>("CheckPoint5").playerEntered);
    EXPECT_FALSE(Preferences::HasKey("canload"));
    EXPECT_FALSE(SavedGameData::fields().canload);
    EXPECT_EQ(w->Get<lifeControl>("Player").respawnPos, Vector3(0, 1, 0));
    EXPECT_NEAR(w->Object("Player").transform().position().z, 0, 1e-3);

    // He has to leave and come back, because the dog condition is tested here on a fresh entry.
    Enter(0);
    w->Write("Player.pickupTuvo.grabbed", true);
    Enter(5);
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    EXPECT_EQ(w->Get<lifeControl>("Player").respawnPos, Vector3(5, 1, 0));

    Enter(15, 0.4f);
    EXPECT_TRUE(w->Get<Checkpoint>("CheckPoint9").playerEntered);
    // The final checkpoint at 15 leaves the record of the previous one in place: x is still 5.
    EXPECT_EQ(Preferences::GetFloat("x"), 5.f);
    EXPECT_NEAR(w->Object("Player").transform().position().z, 0.4, 0.05); // left alone
}

TEST_F(Checkpoints, AChapterIndexOutsideZeroToSixWritesNoChapterButTheRestOfTheRecord) {
    // 7 is the first index past the last chapter flag; the larger ones would reach far beyond the
    // array if used unchecked. The visit must still save and move the respawn point.
    for (int idx : {7, 1000, INT_MAX}) {
        SCOPED_TRACE(idx);
        Build(CheckPoint("CheckPoint3", 5, R"(, "chapterIdx": )" + std::to_string(idx)));
        w->Step(3);
        Enter(5);
        EXPECT_FALSE(Preferences::HasKey("Chapter_" + std::to_string(idx) + "_Unlocked"));
        for (bool f : SavedGameData::fields().chapterFlags)
            EXPECT_FALSE(f);
        EXPECT_TRUE(w->Logged("outside 0 to 6", platform::LogLevel::Warning));
        EXPECT_EQ(Preferences::GetInt("canload"), 1);
        EXPECT_EQ(w->Get<lifeControl>("Player").respawnPos, Vector3(5, 1, 0));
    }
}

TEST_F(Checkpoints, AHeroWithoutHitPointsMakesTheCheckpointInert) {
    hazardtest::Options o;
    o.health = false;
    Build(CheckPoint("CheckPoint3", 5), o);
    w->Step(3);
    // The missing Health is reported at the start, before any visit. After that an entry isn't
    // even marked.
    EXPECT_TRUE(w->Logged("For Checkpoint to work, the Player needs 'Health' script attached",
                          platform::LogLevel::Error));
    Enter(5);
    EXPECT_FALSE(w->Get<Checkpoint>("CheckPoint3").playerEntered);
    EXPECT_FALSE(Preferences::HasKey("canload"));
}

TEST_F(Checkpoints, TheDogButtonsShowOnlyOnceTheHeroHasMetTheDog) {
    for (int met : {0, 1}) {
        SCOPED_TRACE(met);
        Build(CheckPoint("CheckPoint3", 5) + R"(, {"name": "DogButtons", "active": false})");
        w->Object("Player").AddComponent<tuvoBtnCtrl>();
        w->Write("Player.tuvoBtnCtrl.tuvoBtnGrp", "DogButtons");
        w->Step(3);
        // Written after the component has started, so the buttons must follow the value found on
        // entry, not one remembered from the start.
        Preferences::SetInt("metTuvo", met);
        Enter(5);
        EXPECT_EQ(w->Object("DogButtons").activeSelf(), met == 1);
    }
}

// The index is the number after the prefix, plus the code of a trailing letter divided by 256:
// "CheckPoint5b" gives 5 + 98/256 = 5.3828125. A float holds that fraction exactly, so plain
// equality is enough. The prefix may stand anywhere in the name, and a name without digits gives 0
// even when it has a suffix.
TEST(CheckpointIndex, IsReadFromTheNameAndIsTotalForAnyName) {
    const struct {
        const char* name;
        float index;
    } cases[] = {
        {"CheckPoint12", 12},
        {"CheckPoint0", 0},
        {"CheckPoint5b", 5 + 98 / 256.f},
        {"Old_CheckPoint7", 7},
        {"Respawn", 0},                                     // no prefix
        {"CheckPoint", 0},                                  // no digits
        {"CheckPointb", 0},                                 // a suffix but no digits
        {"checkpoint4", 0},                                 // the prefix is case-exact
        {"CheckPoint99999999999999999999", float(INT_MAX)}, // saturates instead of overflowing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GUIDeaths::_getCheckpointIndex(c.name), c.index);
    }
}

TEST_F(Checkpoints, GameOverReportsTheIncreasesSinceTheLastSaveAndTheLastCheckpoint) {
    Build(CheckPoint("CheckPoint12", 5));
    w->Step(3);
    Enter(5);
    // Raising a field directly sends nothing. Save compares the counters with those of the last
    // save, so these three deaths go out in one event as 2 by fire and 1 by falling.
    deaths().deathFire += 2; // counted without a save: reported with the next one
    deaths().deathFall += 1;
    deaths().Save();
    // An event is sent even without an increase, but it then holds only the checkpoint. Causes
    // that didn't grow are left out rather than sent as 0.
    deaths().Save(); // no increase at all
    const auto events = hazardtest::Analytics(*w, "GameOver");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (platform::Json{{"CheckpointIndex", 12.0},
                                         {"CheckpointName", "CheckPoint12"},
                                         {"DeathByFalling", 1},
                                         {"DeathByFire", 2}}));
    EXPECT_TRUE(events[0]["DeathByFire"].is_number_integer());
    EXPECT_EQ(events[1], (platform::Json{{"CheckpointIndex", 12.0}, {"CheckpointName", "CheckPoint12"}}));
    EXPECT_EQ(deaths().deathTotal, 3);
    EXPECT_EQ(Preferences::GetInt("deathFire"), 2);
    EXPECT_EQ(SavedGameData::fields().deathFire, 2);
}

TEST_F(Checkpoints, EachCauseIsCountedUnderItsOwnNamesEverywhere) {
    const struct {
        DeathCause cause;
        const char* counter; // the GUIDeaths field, its preference key and its record mirror's watch name
        const char* event;   // its key in "GameOver"
        int32_t SavedGameData::Fields::*record;
        // The counters are 4 bytes each and lie one after another from 47, so the last one, at 75,
        // ends exactly at 79. Reading the raw bytes at these offsets checks the stored layout
        // apart from the struct's fields.
        int recordOffset; // its counter in the 79-byte record
    } cases[] = {
        {DeathCause::Fall, "deathFall", "DeathByFalling", &SavedGameData::Fields::deathFall, 47},
        {DeathCause::Impale, "deathImpale", "DeathByImpaling", &SavedGameData::Fields::deathImpale, 51},
        {DeathCause::Eaten, "deathEaten", "DeathByEaten", &SavedGameData::Fields::deathEaten, 55},
        {DeathCause::Bird, "deathBird", "DeathByBird", &SavedGameData::Fields::deathBird, 59},
        {DeathCause::Squash, "deathSquash", "DeathBySquashing", &SavedGameData::Fields::deathSquash, 63},
        {DeathCause::Tuvo, "deathTuvo", "DeathByKillingTuvo", &SavedGameData::Fields::deathTuvo, 67},
        {DeathCause::Drown, "deathDrown", "DeathByDrowing", &SavedGameData::Fields::deathDrown, 71},
        {DeathCause::Fire, "deathFire", "DeathByFire", &SavedGameData::Fields::deathFire, 75},
    };
    // One world serves all the causes, so events and totals build up from row to row.
    Build("");
    w->Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.counter);
        // Cause i is counted i + 1 times, so a cause kept in another's place shows.
        for (size_t n = 0; n <= i; ++n)
            deaths().Count(c.cause);
        const int expected = int(i) + 1;
        EXPECT_EQ(w->Read(std::string("GUIDeaths.GUIDeaths.") + c.counter), expected);
        EXPECT_EQ(w->Read(std::string("GUIDeaths.GUIDeaths.record.") + c.counter), expected);
        EXPECT_EQ(Preferences::GetInt(c.counter), expected);
        EXPECT_EQ(SavedGameData::fields().*c.record, expected);
        EXPECT_EQ(platform::ReadInt32LE(SavedGameData::Bytes().data() + c.recordOffset), expected);
        // Each count is saved at once: its event carries one death of this cause and no other.
        const auto events = hazardtest::Analytics(*w, "GameOver");
        // Each Count sends one event, so after cause i the total is 1 + 2 + ... + (i + 1). For the
        // third cause that is 3 * 4 / 2 = 6 events.
        ASSERT_EQ(events.size(), size_t(expected * (expected + 1) / 2));
        EXPECT_EQ(
            events.back(),
            (platform::Json{{"CheckpointIndex", 0.0}, {"CheckpointName", "CheckPoint0"}, {c.event, 1}}));
    }
    // The sum of 1 to 8, one term for each cause.
    EXPECT_EQ(deaths().deathTotal, 36);
}

TEST_F(Checkpoints, TheCountersComeBackFromTheirKeysOnlyWhenALoadIsAllowed) {
    const struct {
        int canload; // -1: no key
        int expected;
    } cases[] = {{1, 4}, {0, 0}, {2, 7}, {-1, 0}};
    // With 1 the stored 4 replaces the scene's 7, and with 0 the counter is reset. Any other
    // value, here 2, leaves the scene's 7 alone. A missing key acts like 0, which also relies on
    // Build starting with no keys left from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canload);
        Build("");
        // Must be set before the first step, because that is when the counters are loaded, reset
        // or kept.
        w->Write("GUIDeaths.GUIDeaths.deathDrown", 7); // a scene value
        if (c.canload >= 0) Preferences::SetInt("canload", c.canload);
        Preferences::SetInt("deathDrown", 4);
        w->Step();
        EXPECT_EQ(deaths().deathDrown, c.expected);
        EXPECT_EQ(deaths().deathTotal, c.expected);
        EXPECT_EQ(deaths().CurrentCheckpoint, "CheckPoint0");
    }
}

// Each counter is limited to 0 to MAX_COUNTER before it is summed. Stored values of 2^31-1 and 3
// give kMax + 3, and -2^31 with 100 gives 0 + 100. The totals expected here, up to three times the
// limit, must still fit an int.
TEST_F(Checkpoints, TamperedCountersNeitherWrapTheTotalNorGoBelowZero) {
    constexpr int kMax = SavedGameData::MAX_COUNTER;
    const struct {
        const char* what;
        int falls, burns; // as stored in the keys
        int expectedFalls, expectedTotal;
    } cases[] = {
        {"two at 2^31-1", INT_MAX, INT_MAX, kMax, 2 * kMax},
        {"one at 2^31-1", INT_MAX, 3, kMax, kMax + 3},
        {"one at -2^31", INT_MIN, 100, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build("");
        Preferences::SetInt("canload", 1);
        Preferences::SetInt("deathFall", c.falls);
        Preferences::SetInt("deathFire", c.burns);
        w->Step();
        EXPECT_EQ(deaths().deathFall, c.expectedFalls);
        EXPECT_EQ(deaths().deathTotal, c.expectedTotal);
        // Two counters of 2^31-1 added with wrapping would give -2, which would pass for very few
        // deaths.
        EXPECT_GT(deaths().deathTotal, 5) << "the fewest-deaths challenge can't be had this way";
        deaths().deathFall += 1; // one more death, as a killer counts it
        deaths().Save();
        EXPECT_LE(deaths().deathFall, kMax);
        EXPECT_LE(Preferences::GetInt("deathFall"), kMax);
        EXPECT_GT(deaths().deathTotal, 5);
        // The record written by Save must still pass its own check, so the limit has to hold there
        // too.
        EXPECT_EQ(SavedGameData::check(SavedGameData::Bytes()), SavedGameData::RecordCheck::Valid);
    }
    // Scene values kept at the start ("canload" neither 0 nor 1) are summed without wrapping.
    Build("");
    w->Write("GUIDeaths.GUIDeaths.deathDrown", INT_MAX);
    w->Write("GUIDeaths.GUIDeaths.deathSquash", INT_MAX);
    Preferences::SetInt("canload", 2);
    w->Step();
    // A kept scene value isn't changed in the field itself; only its share of the total is
    // limited. The field comes down to kMax with the next Count.
    ASSERT_EQ(deaths().deathDrown, INT_MAX);
    EXPECT_EQ(deaths().deathTotal, 2 * kMax);
    // Counting one more death there saturates instead of wrapping round.
    deaths().Count(DeathCause::Drown);
    EXPECT_EQ(deaths().deathDrown, kMax);
    EXPECT_EQ(deaths().deathTotal, 2 * kMax);

    // Fields set out of range in play saturate too.
    Build("");
    w->Step();
    // Set past Count, so Save is the only place left to limit them before they reach the total,
    // the record and the event.
    for (int* counter : {&deaths().deathImpale, &deaths().deathEaten, &deaths().deathBird})
        *counter = INT_MAX;
    deaths().Save();
    EXPECT_EQ(deaths().deathTotal, 3 * kMax);
    EXPECT_EQ(SavedGameData::fields().deathBird, kMax);
    // The increase is taken from the limited value: kMax minus the 0 known before.
    EXPECT_EQ(hazardtest::Analytics(*w, "GameOver").back()["DeathByBird"], kMax);
}

TEST_F(Checkpoints, AfterAFallIntoAPitTheHeroRespawnsAtTheLastCheckpointEntered) {
    Build(CheckPoint("CheckPoint1", 5) + R"(, {"name": "Pit", "position": [10, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "killbox"}]})");
    w->Step(3);
    Enter(5);
    w->Object("Player").transform().SetPosition(Vector3(10, 1, 0));
    w->Step();
    EXPECT_EQ(deaths().deathFall, 1);
    EXPECT_EQ(hazardtest::Analytics(*w, "GameOver").at(0)["CheckpointName"], "CheckPoint1");
    bool dark = false;
    // Waits at most 120 steps for the screen to go dark. The hero is put at 30 before each step,
    // so neither the pit nor the checkpoint can fire again, and a move made during the last step
    // is left standing.
    for (int i = 0; i < 120 && !dark; ++i) {
        w->Object("Player").transform().SetPosition(Vector3(30, 1, 0)); // away from both volumes
        w->Step();
        dark = w->Get<lifeControl>("Player").noOneCanSee;
    }
    ASSERT_TRUE(dark);
    // He was at 30 when that step began, so x 5 can only come from the respawn at CheckPoint1.
    EXPECT_NEAR(w->Object("Player").transform().position().x, 5, 0.05);
}

} // namespace
