// The level's start: where hero and dog stand for each start kind, the keys each kind writes, the intro
// fall of a new game, the re-placement in the respawn blackout, the set-up flags, and the checks on keys
// and scene data that name nothing usable.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/corvelFall.h"
#include "flow/gameLoader.h"
#include "hero/Health.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "mobile/MoveTutorial.h"
#include "platform/runtime/SceneManager.h"
#include "tests/flow/LevelScene.h"

using namespace leveltest;
using platform::Preferences;

namespace {

// The dog's place as the level scene sets it up. The tests compare with it to prove that a start
// left the dog alone, so it has to differ from the positions the starts place him at.
const Vector3 kDogStart(-400, 0.5f, 0);

// Reads a stored key with -1 for a missing one, so a test can tell a key that was not written from
// one written as 0.
int Key(const char* key) {
    return Preferences::GetInt(key, -1);
}
// The values come in the order of gameLoader::tutorialKeys, so an index into the result is an
// index into that list. The test of the set-up flags relies on this for the door's entry, number
// 3.
std::vector<int> TutorialKeys() {
    std::vector<int> v;
    for (const char* k : gameLoader::tutorialKeys)
        v.push_back(Key(k));
    return v;
}
std::vector<int> AllTutorialKeys(int value) {
    return std::vector<int>(gameLoader::tutorialKeys.size(), value);
}
// The intro is made from a prefab while the level runs, and the copy carries the "(Clone)" suffix.
// Its presence under that name is therefore the sign that a new game began its fall.
bool IntroPlays() {
    return GameObject::Find("IntroSequence(Clone)") != nullptr;
}

class LevelStart : public Level {};

// Each pass calls Start again with the same saved position and only the dog's ownership changed.
// The check for exactly one "level.start" event needs each start to see its own events alone.
TEST_F(LevelStart, AContinuePlacesTheHeroAtTheSavedPositionAndTheDogOnlyWhenItIsHis) {
    for (int haveTuvo : {0, 1}) {
        SCOPED_TRACE(haveTuvo);
        Start([&] { Continue(Vector3(30, 1, 0), haveTuvo); });
        ExpectNear(Hero(), Vector3(30, 1, 0));
        auto& bag = world->Get<pickupTuvo>("Player");
        EXPECT_EQ(bag.haveTuvo, haveTuvo == 1);
        EXPECT_FALSE(bag.grabbed); // not put into the bag here
        ExpectNear(Dog(), haveTuvo == 1 ? Vector3(30, 1, 0) : kDogStart);
        const auto starts = world->Events("level.start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].data["kind"], "continue");
        // Everything above is checked before the first frame has run. The respawn positions need
        // this step, because the components that hold them take them over as they come to life.
        world->Step(1);
        // Placed before anyone else was created or started: both respawn positions are the placed one.
        ExpectNear(world->Get<lifeControl>("Player").respawnPos, Vector3(30, 1, 0));
        ExpectNear(world->Get<Health>("Player").respawnPos, Vector3(30, 1, 0));
        // Without the dog the key stays missing (-1) and is not written as 0; with him the start
        // records that he has been met.
        EXPECT_EQ(Key("metTuvo"), haveTuvo == 1 ? 1 : -1);
        EXPECT_FALSE(IntroPlays());
    }
}

TEST_F(LevelStart, AChapterStartPutsTheHeroAtItsStartPointAndWritesTheDogKeysByTheTable) {
    // The row is the chapter number. In chapter 0 the dog is unknown, in chapter 1 he has been met
    // but is not owned (0, 1), and from chapter 2 on both keys are 1.
    const struct {
        int haveTuvo, metTuvo;
    } table[7] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    for (int ch = 0; ch < 7; ++ch) {
        SCOPED_TRACE(ch);
        Start([&] {
            // The saved x of 10 and the chapter's own x are both in play here, so the checks below
            // can tell which of the two placed the hero and which the dog.
            Continue(Vector3(10, 1, 0));
            Preferences::SetInt("loadChapter", ch);
        });
        ExpectNear(Hero(), Vector3(kChapterX[ch], 1, 0));
        EXPECT_EQ(Key("haveTuvo"), table[ch].haveTuvo);
        EXPECT_EQ(Key("metTuvo"), table[ch].metTuvo);
        EXPECT_EQ(world->Get<pickupTuvo>("Player").haveTuvo, table[ch].haveTuvo == 1);
        // The dog goes to the last saved position, not to the chapter's.
        ExpectNear(Dog(), table[ch].haveTuvo == 1 ? Vector3(10, 1, 0) : kDogStart);
        EXPECT_EQ(world->Events("level.start").at(0).data["kind"], "chapter");
    }
}

TEST_F(LevelStart, TheCheckpointSelectorStartsTenUnitsAboveTheNamedObjectWithEverythingDone) {
    Start([] {
        Preferences::SetInt("prevScene", 1);
        Preferences::SetString("startingPoint", "CheckPoint21");
        // A "canload" of 0 does not turn this into a new game: with "prevScene" at 1 the named
        // starting point decides, and the last check finds no intro.
        Preferences::SetInt("canload", 0);
    });
    // The named checkpoint stands at height 1 on chapter 3's start x, and the selector adds ten
    // units, which gives 11.
    ExpectNear(Hero(), Vector3(kChapterX[3], 11, 0));
    ExpectNear(Dog(), kDogStart); // the dog is not moved
    EXPECT_EQ(Key("haveTuvo"), 1);
    EXPECT_EQ(Key("metTuvo"), 1);
    EXPECT_EQ(TutorialKeys(), AllTutorialKeys(1));
    EXPECT_FALSE(loader().loadGame);
    auto& bag = world->Get<pickupTuvo>("Player");
    world->Step(1);
    EXPECT_TRUE(bag.haveTuvo);
    // Taking the dog away by hand shows that the ownership is renewed by a running frame and not
    // just set once at the start.
    bag.haveTuvo = false;
    world->Step(1);
    EXPECT_TRUE(bag.haveTuvo); // owned again in every frame
    EXPECT_FALSE(IntroPlays());
}

TEST_F(LevelStart, ANewGameStartsAtTheFirstCheckpointAndPlaysTheIntroWithTheTutorialHandedOver) {
    // Both kinds must end in the same state. The second one begins with a full save, so it also
    // proves that the old dog and tutorial keys do not survive into the new game.
    const std::function<void()> kinds[] = {
        [] {}, // nothing stored: a wiped game
        [] {   // the selector's first checkpoint, over a save with the dog and every tutorial done
            Continue(Vector3(30, 1, 0), 1);
            Preferences::SetInt("metTuvo", 1);
            for (const char* k : gameLoader::tutorialKeys)
                Preferences::SetInt(k, 1);
            Preferences::SetInt("prevScene", 1);
            Preferences::SetString("startingPoint", "CheckPoint0");
        }};
    for (const auto& keys : kinds) {
        Start(keys);
        // The height is 1 and not 11: the selector's ten extra units are not added when it names
        // the first checkpoint, which counts as a new game.
        ExpectNear(Hero(), Vector3(kChapterX[0], 1, 0));
        EXPECT_TRUE(loader().loadGame);
        EXPECT_EQ(loader().canloadgame, 0);
        EXPECT_FALSE(world->Get<pickupTuvo>("Player").haveTuvo);
        EXPECT_EQ(world->Events("level.start").at(0).data["kind"], "newGame");
        world->Step(1);
        // The intro appears only with the first frame. This has to be an ASSERT, since the next
        // line reads a component of that object.
        ASSERT_TRUE(IntroPlays());
        auto& intro = world->Get<corvelFall>("IntroSequence(Clone)");
        // Compares addresses: the intro must hold the very tutorial object of this scene, because
        // it starts that one when the fall is over.
        EXPECT_EQ(intro.moveTutor.get(), &world->Get<Zorvik::MoveTutorial>("MoveTutorial"));
        // "Not 1" accepts a missing key (-1) as well as a 0. The two kinds begin with different
        // keys, and either value means not done.
        EXPECT_NE(Key("canload"), 1);
        EXPECT_NE(Key("haveTuvo"), 1);
        EXPECT_NE(Key("metTuvo"), 1);
        for (int v : TutorialKeys())
            EXPECT_NE(v, 1);
    }
}

// A frame of the respawn blackout, as the life controller reports it to the loader.
void BlackoutFrame(platform::testing::World& w) {
    // Sets the flag directly instead of letting the hero die, so the blackout frame comes without
    // waiting for a death to run its course. The flag must be up before the step for the loader to
    // see it in that frame.
    w.Get<lifeControl>("Player").noOneCanSee = true;
    w.Step(1);
}

TEST_F(LevelStart, AfterAContinueOrAChapterStartEveryBlackoutFrameReplacesHeroAndDogAtTheSavedPosition) {
    // "replaced" tells whether the blackout moves the hero, "dog" whether it moves the dog as
    // well. They differ for chapter 1, which re-places the hero although its start gives him no
    // dog.
    struct Case {
        const char* kind;
        std::function<void()> keys;
        bool replaced;
        bool dog;
    };
    const Case cases[] = {
        {"continue", [] { Continue(Vector3(30, 1, 0), 1); }, true, true},
        {"chapter 1", [] { Continue(Vector3(30, 1, 0)), Preferences::SetInt("loadChapter", 1); }, true,
         false},
        {"chapter 3", [] { Continue(Vector3(30, 1, 0)), Preferences::SetInt("loadChapter", 3); }, true, true},
        {"new game", [] {}, false, false},
        {"selector",
         [] { Preferences::SetInt("prevScene", 1), Preferences::SetString("startingPoint", "CheckPoint7"); },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Start(c.keys);
        world->Step(2);
        const Vector3 before = Hero();
        // A checkpoint record after the start: the blackout takes its keys.
        Preferences::SetInt("canload", 1);
        // The record's x of 50 differs from the 30 stored before the start, so a hero found at 50
        // can only have been moved by the blackout.
        Preferences::SetFloat("x", 50);
        Preferences::SetFloat("y", 1);
        Preferences::SetFloat("z", 0);
        // Neither the dog's first place nor a saved one: a dog still at -300 afterwards was not
        // touched.
        world->Object("TUVO").transform().SetPosition(Vector3(-300, 0.5f, 0));
        // The counter is read before the frames and compared as a difference, so releases from the
        // earlier cases do not disturb the result.
        const int releases = platform::SceneManager::assetReleaseCount();
        world->Step(1);
        EXPECT_EQ(platform::SceneManager::assetReleaseCount(), releases); // nothing outside the blackout
        BlackoutFrame(*world);
        if (c.replaced) {
            ExpectNear(Hero(), Vector3(50, 1, 0), 0.05f);
            EXPECT_EQ(platform::SceneManager::assetReleaseCount(), releases + 1);
        } else {
            EXPECT_NEAR(Hero().x, before.x, 0.05f);
            EXPECT_EQ(platform::SceneManager::assetReleaseCount(), releases);
        }
        EXPECT_NEAR(Dog().x, c.dog ? 50 : -300, 0.05f);
    }
}

TEST_F(LevelStart, MutedMusicStopsEverySoundInEveryFrame) {
    for (bool mute : {false, true}) {
        Options o;
        // The text continues the loader's list of fields in the scene, which is why it begins with
        // a comma.
        o.loader = mute ? R"(, "muteAllMusic": true)" : "";
        Start([] { Continue(Vector3(30, 1, 0)); }, o);
        world->Step(4);
        // One stop event for each of the four frames; without the flag there is none.
        EXPECT_EQ(hazardtest::OneShots(*world, "event:/Menu/Menu_STOP_ALL"), mute ? 4 : 0);
    }
}

TEST_F(LevelStart, TheSetUpFlagsWriteTheTutorialKeysInTheirOrder) {
    struct Case {
        const char* flags;
        std::vector<int> expected; // the ten keys; -1: not written
    };
    // Ten entries, one per tutorial key. The door's flag writes just its own key and leaves the
    // other nine missing.
    std::vector<int> doorOnly(10, -1);
    doorOnly[3] = 1;
    std::vector<int> allButDoor = AllTutorialKeys(0);
    allButDoor[3] = 1;
    // The pairs of flags show the order of the writes. forceTutorials writes 0 everywhere first;
    // the door's flag then raises entry 3, giving 0, 0, 0, 1, 0 and so on, while forceNoTutorials
    // raises all ten.
    const Case cases[] = {
        {R"(, "forceTutorials": true)", AllTutorialKeys(0)},
        {R"(, "forceNoDoorTutorial": true)", doorOnly},
        {R"(, "forceTutorials": true, "forceNoDoorTutorial": true)", allButDoor},
        {R"(, "forceTutorials": true, "forceNoTutorials": true)", AllTutorialKeys(1)},
        {R"(, "forceNoTutorials": true, "forceNoDoorTutorial": true)", AllTutorialKeys(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Options o;
        o.loader = c.flags;
        Start([] { Continue(Vector3(30, 1, 0)); }, o);
        EXPECT_EQ(TutorialKeys(), c.expected);
    }
}

TEST_F(LevelStart, KeysAndSceneDataThatNameNothingUsableKeepTheHeroParkedWithAClearError) {
    struct Case {
        const char* what;
        std::function<void()> keys;
        Options options;
        Vector3 hero;
        int haveTuvo,
            metTuvo; // the keys afterwards; -1: not written (a bad chapter neither gives nor meets the dog)
        const char* logged;
    };
    Options noPoints;
    noPoints.chapterPoints = false;
    // Chapters run from 0 to 6, so 7 is the first bad number. Chapter 4 without its start point
    // still ends with both dog keys at 1, because they are written before the point is looked up.
    const Case cases[] = {
        {"chapter above 6",
         [] { Continue(Vector3(30, 1, 0)), Preferences::SetInt("loadChapter", 7); },
         {},
         gameLoader::PARKING,
         0,
         -1,
         "\"loadChapter\" 7 is no chapter"},
        {"chapter far above 6",
         [] { Continue(Vector3(30, 1, 0)), Preferences::SetInt("loadChapter", 1000000); },
         {},
         gameLoader::PARKING,
         0,
         -1,
         "\"loadChapter\" 1000000 is no chapter"},
        {"chapter without its start point",
         [] { Continue(Vector3(30, 1, 0)), Preferences::SetInt("loadChapter", 4); }, noPoints,
         gameLoader::PARKING, 1, 1, "no start point \"CheckPoint32\" for chapter 4"},
        {"new game without a first checkpoint", [] {}, noPoints, gameLoader::PARKING, -1, -1,
         "no start point \"CheckPoint0\""},
        {"starting point naming no object",
         [] { Preferences::SetInt("prevScene", 1), Preferences::SetString("startingPoint", "CheckPoint99"); },
         {},
         gameLoader::PARKING,
         -1,
         -1,
         "no object \"CheckPoint99\""},
        {"empty starting point",
         [] { Preferences::SetInt("prevScene", 1); },
         {},
         gameLoader::PARKING,
         -1,
         -1,
         "no object \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.keys, c.options);
        ExpectNear(Hero(), c.hero);
        EXPECT_EQ(Key("haveTuvo"), c.haveTuvo);
        EXPECT_EQ(Key("metTuvo"), c.metTuvo);
        EXPECT_EQ(TutorialKeys(), AllTutorialKeys(-1)); // the selector's keys come after the lookup
        EXPECT_TRUE(world->Logged(c.logged, platform::LogLevel::Error)) << c.logged;
        const auto starts = world->Events("level.start");
        ASSERT_EQ(starts.size(), 1u);
        // A start that fails still writes its one event, and that event carries an "ended" entry.
        EXPECT_TRUE(starts[0].data.contains("ended"));
        world->Step(3); // the level goes on
        EXPECT_GT(world->frame(), 2);
    }
}

// The start knows 1 as a continue and 0 as a new game. A 2 is neither, so the hero stays parked
// and no intro appears, even after the frame in which a new game would have made it.
TEST_F(LevelStart, ACanloadThatIsNeitherZeroNorOnePlacesNobody) {
    Start([] {
        Continue(Vector3(30, 1, 0));
        Preferences::SetInt("canload", 2);
    });
    ExpectNear(Hero(), gameLoader::PARKING);
    EXPECT_EQ(world->Events("level.start").at(0).data["kind"], "none");
    world->Step(1);
    EXPECT_FALSE(IntroPlays());
}

TEST_F(LevelStart, AShortChapterListInTheSceneIsFilledToSevenSlots) {
    Options o;
    o.loader = R"(, "chapters": ["CheckPoint0"])";
    // The scene's list has one entry, so slots 6 and 2 both lie beyond it. The hero can reach
    // those start points only if the missing slots were filled with the usual names.
    for (int ch : {6, 2}) {
        Start(
            [&] {
                Continue(Vector3(30, 1, 0));
                Preferences::SetInt("loadChapter", ch);
            },
            o);
        ASSERT_EQ(loader().chapters.size(), 7u);
        ExpectNear(Hero(), Vector3(kChapterX[ch], 1, 0));
    }
}

TEST_F(LevelStart, ASavedCoordinateNoLevelReachesCountsAsMissing) {
    // Each coordinate is unusable in its own way: x is far too large, y is missing, and z is too
    // far out on the negative side, which shows that the limit applies in both directions.
    Start([] {
        Continue(Vector3(30, 1, 0));
        Preferences::SetFloat("x", 1e30f);
        Preferences::DeleteKey("y");
        Preferences::SetFloat("z", -2e7f);
    });
    // Each falls back to that coordinate of "MAIN CONTROLLER".
    ExpectNear(Hero(), kController);
    ExpectNear(loader().SavedPosition(), kController);
}

} // namespace
