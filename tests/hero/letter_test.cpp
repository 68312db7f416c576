// Letter boxes: the letter button near a closed box, the opening (sound, locks, envelope, the letter stored
// after 4 s), the closing on "Cancel", "Start" or a mouse release with its timings, the box opening once,
// the letters achievement of the last box, and boxes keeping their state through a death.
#include <gtest/gtest.h>

#include "flow/pauseMenu.h"
#include "hero/GrabPickups.h"
#include "hero/playerStopper.h"
#include "hero/postBox.h"
#include "hero/postBoxCounter.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/SavedGameData.h"
#include "platform/anim/Animator.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/Image.h"
#include "tests/hero/HazardScene.h"

using platform::Preferences;
using platform::testing::InputDriver;
using Zorvik::SavedGameData;

namespace {

// A box at x = 10 with its envelope view, and what boxes find by name.
std::string Box(const std::string& keys = R"("pictureIndex": "threeOpen")") {
    // `keys` is spliced in as raw JSON members with a comma after it, so it must hold at least one
    // member and no trailing comma. The result is a run of sibling objects without enclosing
    // brackets. "Envelope", "BackButton" and "LetterButton" are written as active here, so a test
    // that finds them hidden after the build sees what the scene's start did.
    return R"({"name": "PostBox", "position": [10, 1, 0], "components": [{"type": "postBox", )" + keys + R"(,
            "envelope": "Envelope", "envelopeAnim": "Envelope", "myCloth": "Envelope/Cloth",
            "dummyCloseBtnObj": "Envelope/Close", "myBackButton": "BackButton", "postBoxMessage": "BoxMessage",
            "myArrow": "Arrow", "controlsGrp": "Controls"}]},
        {"name": "Envelope", "components": [{"type": "Animator", "controller": {"parameters": [{"name": "open"}],
            "layers": [{"name": "Base", "states": [{"name": "Shut"}]}]}}],
         "children": [{"name": "Cloth"}, {"name": "Close", "active": false}]},
        {"name": "BackButton"}, {"name": "BoxMessage", "active": false}, {"name": "Arrow"}, {"name": "Controls"},
        {"name": "LetterButton"},
        {"name": "envelopeBG", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
        {"name": "EventSystem", "components": [{"type": "postBoxCounter"}]},
        {"name": "PauseMenu", "components": [{"type": "pauseMenu", "enabled": false}]},
        {"name": "playerCamera", "position": [5, 8, -10]})";
}

// Each accessor looks its object up by name in the current world at every call, so the helpers
// stay valid when a test builds several scenes in a loop. References taken from them should not be
// kept across a `Make`.
struct Letters : hazardtest::Level {
    void Make(const std::string& keys = R"("pictureIndex": "threeOpen")") { Build(Box(keys)); }
    postBox& box() { return w->Get<postBox>("PostBox"); }
    bool shown(const std::string& name) { return w->Object(name).activeSelf(); }
    bool backgroundShown() { return w->Get<platform::Image>("envelopeBG").enabled(); }
    playerStopper& stopper() { return w->Get<playerStopper>("Player"); }
    // True only while all three flags are set, so a false result means that at least one of them
    // is clear.
    bool locked() { return stopper().disableInput && stopper().disableJump && stopper().disableShoot; }
    bool pauseLocked() { return w->Get<pauseMenu>("PauseMenu").disablePause; }
    bool envelopeOpen() { return w->Get<platform::Animator>("Envelope").GetBool("open"); }
    // Takes two frames, one with the button down and one after its release, which timings measured
    // around a tap must allow for.
    void Tap(const std::string& button) {
        InputDriver(*w).Press(button);
        w->Step();
        InputDriver(*w).Release(button);
        w->Step();
    }
    // x = 8 is 2 units from the box at x = 10, inside the range of three. The two steps let the
    // box notice the hero before the button is pressed.
    void Open() {
        MoveHero(8);
        w->Step(2);
        Tap("Letter");
    }
    int AllPostRequests() {
        int n = 0;
        // An event without an "id" reads as an empty string and is not counted.
        for (const auto& e : w->Events("services.facade"))
            if (e.data.value("id", "") == "placeholder-mobile-ach-all-post") ++n;
        return n;
    }
};

TEST_F(Letters, TheLetterButtonShowsWithinThreeUnitsOfAClosedBox) {
    Make();
    EXPECT_FALSE(shown("Envelope"));
    EXPECT_FALSE(shown("BackButton"));
    EXPECT_FALSE(shown("LetterButton"));
    // 10 - 6.9 = 3.1 units is just out of range, while 7.5 below leaves 2.5 and is inside it.
    MoveHero(6.9f);
    w->Step(2);
    EXPECT_FALSE(shown("LetterButton"));
    MoveHero(7.5f);
    w->Step(2);
    EXPECT_TRUE(shown("LetterButton"));
    EXPECT_TRUE(box()._isNear);
    MoveHero(0);
    w->Step(2);
    EXPECT_FALSE(shown("LetterButton"));
    EXPECT_FALSE(box()._isNear);
}

TEST_F(Letters, OpeningLocksHeroAndPauseShowsTheEnvelopeAndStoresTheLetterAfterFourSeconds) {
    Make();
    // Cleared first, so that finding it true at the end proves that storing the letter set it.
    Zorvik::DataSyncWatcher::Instance()->shouldSync = false;
    MoveHero(8);
    w->Step(2);
    // Pressed by hand instead of with `Tap`, so that the checks below read the very frame of the
    // press and `opened` marks that frame.
    InputDriver(*w).Press("Letter");
    w->Step();
    const double opened = w->time();
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_PostBox_Open"), 1);
    // This is the position of "playerCamera", not that of the box.
    EXPECT_EQ(w->Events("audio.oneshot").back().data["position"], platform::Json::array({5, 8, -10}));
    EXPECT_FALSE(shown("LetterButton"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_TRUE(pauseLocked());
    // The box counts as emptied from the press on, whereas `letterOpen` and the stored key follow
    // only with the letter, four seconds later.
    EXPECT_TRUE(box().isEmpty);
    EXPECT_TRUE(shown("Envelope"));
    EXPECT_TRUE(envelopeOpen());
    EXPECT_TRUE(backgroundShown());
    EXPECT_TRUE(w->Get<GrabPickups>("grabBox").switchOnCursor);
    EXPECT_EQ(w->Get<postBoxCounter>("EventSystem").postboxesOpened, 1);
    InputDriver(*w).Release("Letter");
    // From the next frame on the hero stays locked while it is open, whoever frees him.
    w->Step();
    EXPECT_TRUE(locked());
    // Clearing one flag is enough to make `locked()` false, so finding it true a frame later shows
    // that the lock is renewed.
    stopper().disableInput = false;
    w->Step();
    EXPECT_TRUE(locked());
    // Closing is not possible before the letter is shown.
    Tap("Cancel");
    EXPECT_TRUE(box().open);
    // Waits only for what is left until 3.9 s after the opening, whatever the steps above used up.
    // The next 0.15 s lead to about 4.05 s, just past the storing.
    w->StepSeconds(opened + 3.9 - w->time());
    EXPECT_FALSE(Preferences::HasKey("threeOpen"));
    EXPECT_FALSE(shown("Envelope/Close"));
    w->StepSeconds(0.15);
    EXPECT_EQ(Preferences::GetInt("threeOpen"), 1);
    // The flags count from zero, so "threeOpen" is index 2.
    EXPECT_TRUE(SavedGameData::fields().letterFlags[2]);
    EXPECT_TRUE(bool(Zorvik::DataSyncWatcher::Instance()->shouldSync));
    EXPECT_TRUE(box().letterOpen);
    EXPECT_TRUE(shown("Envelope/Close"));
    EXPECT_TRUE(locked());
}

TEST_F(Letters, CancelStartOrAMouseReleaseClosesItInTwoStepsAndTheFirstBoxShowsItsMessage) {
    for (const char* how : {"Cancel", "Start", "mouse 0"}) {
        SCOPED_TRACE(how);
        Make(R"("pictureIndex": "oneOpen", "firstBox": true)");
        Open();
        EXPECT_FALSE(shown("Arrow")) << "the first box's arrow goes";
        // Past the four seconds during which closing input is ignored.
        w->StepSeconds(4.2);
        if (std::string(how) == "mouse 0") {
            // The mouse is driven as a device key, and it is the release that closes, so this
            // branch needs one step more than the buttons do.
            InputDriver(*w, InputDriver::Source::Device).KeyDown("mouse 0");
            w->Step();
            InputDriver(*w, InputDriver::Source::Device).KeyUp("mouse 0");
            w->Step(2); // the release, then the closing
        } else {
            InputDriver(*w).Press(how);
            w->Step();
            InputDriver(*w).Release(how);
            w->Step();
        }
        // Read in the frame of the press (or the release), the closing starts in the next one.
        const double closed = w->time();
        EXPECT_FALSE(box().open);
        EXPECT_FALSE(locked());
        EXPECT_FALSE(envelopeOpen());
        EXPECT_FALSE(shown("Envelope/Close"));
        EXPECT_FALSE(shown("Envelope/Cloth"));
        EXPECT_FALSE(w->Get<GrabPickups>("grabBox").switchOnCursor);
        EXPECT_TRUE(backgroundShown());
        // The hero is free as soon as the closing starts, but pausing stays locked until the
        // envelope is gone.
        EXPECT_TRUE(pauseLocked());
        // Each wait is counted from `closed`, so frame rounding does not add up. The checks
        // bracket the steps: background gone by 0.55 s, envelope by 1.15 s, message shown by 1.65
        // s and gone between 6.55 and 6.65 s.
        w->StepSeconds(closed + 0.55 - w->time());
        EXPECT_FALSE(backgroundShown());
        EXPECT_TRUE(shown("Envelope"));
        w->StepSeconds(closed + 1.15 - w->time());
        EXPECT_FALSE(shown("Envelope"));
        EXPECT_FALSE(pauseLocked());
        EXPECT_TRUE(shown("Controls"));
        EXPECT_FALSE(shown("BoxMessage"));
        w->StepSeconds(closed + 1.65 - w->time());
        EXPECT_TRUE(shown("BoxMessage"));
        w->StepSeconds(closed + 6.55 - w->time());
        EXPECT_TRUE(shown("BoxMessage")) << "for five seconds";
        w->StepSeconds(closed + 6.65 - w->time());
        EXPECT_FALSE(shown("BoxMessage"));
        // It stays closed for the rest of the scene; pressing "Letter" by it again does nothing.
        Tap("Letter");
        w->StepSeconds(1);
        EXPECT_FALSE(shown("LetterButton"));
        EXPECT_FALSE(shown("Envelope"));
        EXPECT_FALSE(locked());
        EXPECT_EQ(hazardtest::OneShots(*w, "event:/Environment/OBJ_PostBox_Open"), 1);
        EXPECT_EQ(w->Get<postBoxCounter>("EventSystem").postboxesOpened, 1);
    }
}

TEST_F(Letters, TheLastBoxAsksForTheLettersAchievementOnlyWhenElevenLettersHoldExactlyOne) {
    struct Case {
        const char* what;
        std::vector<int> others; // the keys from "oneOpen" on (at most "elevenOpen") before the box opens
        int own;                 // "twelveOpen", this box's, before it opens
        bool lastBox;
        int requests;
    };
    const std::vector<int> ten(10, 1), eleven(11, 1);
    // The count covers this box's own key too: ten others plus its own make eleven and ask. Ten
    // keys holding 1 and one holding 5 make only ten letters, so nothing is asked.
    const Case cases[] = {
        {"eleven others", eleven, 0, true, 1},
        {"ten others", ten, 0, true, 0},
        {"ten others and its own from an earlier run", ten, 1, true, 1},
        {"eleven others at a box that is not the last", eleven, 0, false, 0},
        // Raw values would add up to twelve here; only a key holding exactly 1 is a stored letter.
        {"six others holding 2", {2, 2, 2, 2, 2, 2}, 0, true, 0},
        {"ten others and one holding 5", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(
            Box(R"("pictureIndex": "twelveOpen", "lastBox": )" + std::string(c.lastBox ? "true" : "false")));
        // Written after `Build` and before the opening, since the request depends on what the keys
        // hold when the box opens. Index 11, "twelveOpen", is left to `own`.
        for (size_t i = 0; i < c.others.size(); ++i)
            Preferences::SetInt(SavedGameData::letterNames[i], c.others[i]);
        Preferences::SetInt("twelveOpen", c.own);
        Open();
        // Only a few frames after the press, long before this box's letter is stored, so the
        // request does not wait for it. The five seconds below cover the storing, which must not
        // ask again.
        w->Step(3);
        EXPECT_EQ(AllPostRequests(), c.requests);
        w->StepSeconds(5);
        EXPECT_EQ(AllPostRequests(), c.requests) << "asked once";
        EXPECT_EQ(Preferences::GetInt("twelveOpen"), 1);
    }
}

TEST_F(Letters, AnOpenedBoxStaysOpenedThroughADeath) {
    Make();
    Open();
    w->StepSeconds(4.2);
    Tap("Cancel");
    w->StepSeconds(2);
    // The death comes after the letter is stored and the box closed, and three seconds are given
    // for it to run its course.
    life().dieFall = true;
    w->StepSeconds(3);
    EXPECT_TRUE(box().isEmpty);
    EXPECT_FALSE(box().canOpen);
    EXPECT_TRUE(box().letterOpen);
    // Walks the hero back to the box first, so the envelope stays hidden because of the box's
    // state and not because of distance.
    Open();
    EXPECT_FALSE(shown("Envelope"));
}

TEST_F(Letters, ABoxWhoseKeyIsNoLetterIsWarnedAbout) {
    // Building the scene is enough for the warning; the box is never opened.
    Make(R"("pictureIndex": "thirteenOpen")");
    EXPECT_TRUE(w->Logged("\"thirteenOpen\" is none of the twelve letters", platform::LogLevel::Warning));
}

} // namespace
