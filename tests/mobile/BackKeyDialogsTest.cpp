// The back key's dialogs, the credits, the rate prompt and its countdown over title visits, the chapter
// card, the loading text and the frame-rate label.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "flow/pauseMenu.h"
#include "mobile/ConfirmReturnDialog.h"
#include "mobile/CreditScroll.h"
#include "mobile/DetectEscapeKey.h"
#include "mobile/FPSCounter.h"
#include "mobile/LoadingText.h"
#include "mobile/RatePromptDialog.h"
#include "mobile/chapterScene.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/flow/PauseScene.h"
#include "tests/flow/TitleFixture.h"

using platform::Preferences;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// Presses and releases the key with a frame for each, so a call takes two frames and the next call
// is a fresh press. Checks made after it see the state one frame after the key went up, not the
// frame of the press itself.
void BackKey(World& w) {
    InputDriver(w, InputDriver::Source::Device).KeyDown("escape");
    w.Step(1);
    InputDriver(w, InputDriver::Source::Device).KeyUp("escape");
    w.Step(1);
}

// The pause menu's level, whose back-key watcher opens the confirmation dialog; `extra` adds objects.
struct Level : ::testing::Test {
    // Empty until Make runs, which lets a test choose its extra objects before the scene is
    // loaded.
    std::unique_ptr<World> w;
    void Make(const std::string& extra = "") {
        // The old world is destroyed before the new one is built; assigning straight away would
        // construct the second while the first is still alive.
        w.reset();
        w = std::make_unique<World>();
        pausetest::Progress();
        w->Load(pausetest::Scene(false, extra), "level.json");
        w->Step(3);
    }
    // Fails the test for every error the level logged, so each test on this fixture also demands a
    // run without errors. The world is checked first because a test may end without calling Make.
    void TearDown() override {
        if (w)
            for (const auto& e : w->Logs(platform::LogLevel::Error))
                ADD_FAILURE() << e.message;
    }
    bool shown(const std::string& path) { return w->Object(path).activeSelf(); }
    Zorvik::DetectEscapeKey& watcher() { return w->Get<Zorvik::DetectEscapeKey>("EscapeDetector"); }
    // Looks for the text "Title" anywhere in the data of a scene load, whichever field holds it.
    // It covers the whole trace, so a load requested earlier in the test would count too; that is
    // why the refusal is checked before the yes button is used.
    bool titleRequested() {
        for (const auto& e : w->Events("scene.load"))
            if (e.data.dump().find("Title") != std::string::npos) return true;
        return false;
    }
};

TEST_F(Level, TheBackKeyOpensTheConfirmationASecondClosesItAndYesGoesToTheTitle) {
    Make();
    EXPECT_FALSE(shown("ConfirmDialog"));
    BackKey(*w);
    EXPECT_TRUE(shown("ConfirmDialog"));
    BackKey(*w); // closes it, and the same press opens nothing
    EXPECT_FALSE(shown("ConfirmDialog"));
    EXPECT_TRUE(watcher()._canDetect);
    // Three more frames without a key, in case the closing press opened the dialog again with a
    // delay.
    w->Step(3);
    EXPECT_FALSE(shown("ConfirmDialog"));

    BackKey(*w);
    // The handler is called directly, so this covers what the button does and not how a click
    // reaches it.
    w->Get<Zorvik::ConfirmReturnDialog>("ConfirmDialog").onCanceled(); // the no button
    EXPECT_FALSE(shown("ConfirmDialog"));
    EXPECT_TRUE(watcher()._canDetect);
    EXPECT_FALSE(titleRequested());

    BackKey(*w);
    w->Get<Zorvik::ConfirmReturnDialog>("ConfirmDialog").onConfirmed(); // the yes button
    EXPECT_FALSE(shown("ConfirmDialog"));
    EXPECT_TRUE(watcher()._canDetect);
    w->Step(1);
    EXPECT_TRUE(titleRequested());
}

TEST_F(Level, WithThePauseMenuOpenTheBackKeyResumesAndOpensNoDialog) {
    Make();
    InputDriver(*w).Press("Start");
    w->Step(2);
    InputDriver(*w).Release("Start");
    w->Step(1);
    ASSERT_TRUE(w->Get<pauseMenu>("PauseMenu").paused);
    // The open pause menu keeps the watcher off, which leaves the back key to the menu alone.
    // Closing the menu has to turn it on again, or the next press would find no one listening.
    EXPECT_FALSE(watcher()._canDetect);
    BackKey(*w);
    EXPECT_FALSE(w->Get<pauseMenu>("PauseMenu").paused);
    EXPECT_FALSE(shown("ConfirmDialog"));
    EXPECT_TRUE(watcher()._canDetect);
}

// The press that closes the dialog opens nothing, also when the watcher updates after the dialog (it
// comes later in the scene) and so sees itself turned on in the frame of that press.
TEST(BackKey, ThePressThatClosesTheDialogOpensNothingWhicheverUpdatesFirst) {
    World w(R"({"scene": "t", "objects": [
      {"name": "ConfirmDialog", "active": false,
       "components": [{"type": "ConfirmReturnDialog", "detector": "EscapeDetector"}]},
      {"name": "EscapeDetector", "components": [{"type": "DetectEscapeKey", "promptObj": "ConfirmDialog"}]}]})");
    w.Step(2);
    BackKey(w);
    ASSERT_TRUE(w.Object("ConfirmDialog").activeSelf());
    BackKey(w);
    EXPECT_FALSE(w.Object("ConfirmDialog").activeSelf());
    EXPECT_TRUE(w.Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
    // Ignoring the closing press must not cost the player the following one.
    BackKey(w); // and the next press opens it again
    EXPECT_TRUE(w.Object("ConfirmDialog").activeSelf());
}

// With backToMainMenu false the yes button asks the engine to quit instead of loading the title.
// The request is only a flag here, so the world is still there afterwards and the watcher can be
// checked.
TEST(BackKey, TheConfirmationOutsideTheLevelClosesTheAppOnYes) {
    World w(R"({"scene": "t", "objects": [
        {"name": "EscapeDetector", "components": [{"type": "DetectEscapeKey", "promptObj": "Dialog"}]},
        {"name": "Dialog", "active": false, "components": [{"type": "ConfirmReturnDialog",
            "detector": "EscapeDetector", "backToMainMenu": false, "mainMenu": "Menu"}]},
        {"name": "Menu", "active": false, "components": [{"type": "StartGameMenu"}]}]})");
    w.Step(2);
    BackKey(w);
    ASSERT_TRUE(w.Object("Dialog").activeSelf());
    EXPECT_FALSE(w.engine().quitRequested());
    w.Get<Zorvik::ConfirmReturnDialog>("Dialog").onConfirmed();
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_TRUE(w.Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
}

// --- the title's dialogs ----------------------------------------------------------------------------------

const char* kTitleBits = R"({"scene": "t", "objects": [
    {"name": "EscapeDetector", "components": [{"type": "DetectEscapeKey", "promptObj": "Nothing"}]},
    {"name": "Nothing", "active": false},
    {"name": "Credits", "active": false, "components": [
        {"type": "Animator", "controller": {"layers": [{"name": "Base",
            "states": [{"name": "Idle"}, {"name": "creditRoll", "length": 20, "loop": false}]}]}},
        {"type": "CreditScroll", "animCtrl": "Credits", "detector": "EscapeDetector"}]},
    {"name": "Listener", "components": [{"type": "DetectEscapeKey", "promptObj": "Nothing", "_canDetect": false}]},
    {"name": "RateDialog", "active": false, "components": [{"type": "RatePromptDialog",
        "detector": "EscapeDetector",
        "OnClosed": [{"target": "Listener", "component": "DetectEscapeKey", "method": "onPromptClosed",
                      "argument": true}]}]}]})";

// The watcher's prompt is the plain object "Nothing", which starts inactive. If the press that
// closes the credits also reached the watcher, that object would turn active and give it away.
TEST(BackKey, TheCreditsRollWithTheWatcherOffAndCloseOnHideOrTheBackKey) {
    World w(kTitleBits);
    w.Step(2);
    auto& credits = w.Get<Zorvik::CreditScroll>("Credits");
    auto& watcher = w.Get<Zorvik::DetectEscapeKey>("EscapeDetector");
    // Both ways of closing run in the same world, so the second round also shows that the credits
    // can be opened and rolled again after being hidden.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        credits.show();
        w.Step(1);
        EXPECT_TRUE(w.Object("Credits").activeSelf());
        EXPECT_TRUE(w.Get<platform::Animator>("Credits").IsInState(0, "creditRoll"));
        EXPECT_FALSE(watcher._canDetect);
        if (byKey)
            BackKey(w);
        else
            credits.hide();
        EXPECT_FALSE(w.Object("Credits").activeSelf());
        EXPECT_TRUE(watcher._canDetect);
        EXPECT_FALSE(w.Object("Nothing").activeSelf()); // the closing press opened nothing
    }
}

TEST(BackKey, EachRateButtonClosesTheDialogTurnsTheWatcherOnAndRaisesOnClosed) {
    // One row for each way out of the dialog: the action, the PromptForRating value expected
    // afterwards, and whether the store page opens. The actions are lambdas without captures,
    // which is what lets them convert to the plain function pointer.
    struct Case {
        const char* name;
        void (*press)(World&);
        int promptForRating;
        bool opensStore;
    };
    const Case cases[] = {
        {"rate now", [](World& w) { w.Get<Zorvik::RatePromptDialog>("RateDialog").onConfirmed(); }, 0, true},
        {"never", [](World& w) { w.Get<Zorvik::RatePromptDialog>("RateDialog").onCanceled(); }, 0, false},
        {"back key", [](World& w) { BackKey(w); }, 0, false},
        {"later", [](World& w) { w.Get<Zorvik::RatePromptDialog>("RateDialog").onPostpone(); }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row: the Listener starts with its detection off again, and the
        // trace holds no store link opened by an earlier row.
        World w(kTitleBits);
        w.Step(2);
        // Stored as 0 beforehand, so the 1 expected in the "later" row has to be written during
        // the run and cannot be left over from an earlier test.
        Preferences::SetInt("PromptForRating", 0);
        w.Get<Zorvik::RatePromptDialog>("RateDialog").show();
        w.Step(1);
        EXPECT_TRUE(w.Object("RateDialog").activeSelf());
        EXPECT_FALSE(w.Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
        c.press(w);
        EXPECT_FALSE(w.Object("RateDialog").activeSelf());
        EXPECT_TRUE(w.Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
        // The scene gives the Listener _canDetect false, and the OnClosed entry calls its
        // onPromptClosed with true, so only a raised event explains the change.
        EXPECT_TRUE(w.Get<Zorvik::DetectEscapeKey>("Listener")._canDetect); // OnClosed reached it
        EXPECT_EQ(Preferences::GetInt("PromptForRating"), c.promptForRating);
        const auto opened = w.Events("app.openurl");
        // Stops here on a wrong count, because the check below reads the first entry and would run
        // past the end of an empty list.
        ASSERT_EQ(opened.size(), c.opensStore ? 1u : 0u);
        if (c.opensStore) {
            // Compared with the project's own setting, so the link can change without touching
            // this test.
            EXPECT_EQ(opened[0].data["url"], w.engine().project().Config("storeLink"));
        }
    }
}

TEST(BackKey, LaterDrawsEveryCounterFrom25To39AndNoOther) {
    World w(kTitleBits);
    w.Step(2);
    auto& dialog = w.Get<Zorvik::RatePromptDialog>("RateDialog");
    std::vector<int> seen;
    // The range holds 15 values. If each is equally likely, 300 draws miss a given one with a
    // chance of (14/15)^300, about one in a billion, so both ends can be expected exactly.
    for (int i = 0; i < 300; ++i) {
        dialog.onPostpone();
        seen.push_back(Preferences::GetInt("RatePromptCounter"));
    }
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 25);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 39);
}

// The countdown on the real title: armed as a chapter card arms it, the first visit shows the dialog;
// "later" stores a counter, that many visits count it down, and the next one shows it again.
using TitleVisits = titletest::Title;

// Each visit opens the title anew and reads whether the dialog is up once the menu is ready. With
// a counter of 25, visit 1 leaves 24, visit 25 leaves 0 with the dialog still hidden, and visit 26
// shows it.
TEST_F(TitleVisits, TheRatePromptShowsOnTheFirstVisitAfterArmingAndAgainAfterItsCounterRunsOut) {
    // The preferences are written in the callback handed to Run, which stands in for a chapter
    // card having armed the prompt.
    Run([] {
        Preferences::SetInt("AssignedRatingFlag", 1);
        Preferences::SetInt("PromptForRating", 1);
        Preferences::SetInt("RatePromptCounter", 0);
    });
    auto visit = [&](int n) {
        // Visit 0 uses the title that Run has already opened; opening it again would count as a
        // second visit and use up the prompt.
        if (n > 0) OpenTitle();
        EXPECT_TRUE(WaitForMenu());
        world->Step(2);
        return world->Object("RateDialog").activeSelf();
    };
    EXPECT_TRUE(visit(0));
    world->Get<Zorvik::RatePromptDialog>("RateDialog").onPostpone();
    const int counter = Preferences::GetInt("RatePromptCounter");
    // Stops on a counter out of range, since it sets how many times the loop below opens the
    // title.
    ASSERT_GE(counter, 25);
    ASSERT_LE(counter, 39);
    for (int n = 1; n <= counter; ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(visit(n));
        EXPECT_EQ(Preferences::GetInt("RatePromptCounter"), counter - n);
    }
    EXPECT_TRUE(visit(counter + 1));
    world->Get<Zorvik::RatePromptDialog>("RateDialog").onCanceled(); // never: for good
    // The numbers only need to be above 0 so that the title is opened again each time. Three
    // visits in a row show that the refusal lasts.
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(visit(counter + 2 + n));
}

// --- the chapter card -------------------------------------------------------------------------------------

// The chapter 2 card's trigger at x = 40 with its image, a crate that can be pushed into it, and the
// dog zone whose double-jump prompt it starts.
const char* kCard = R"(,
    {"name": "CardImage", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
    {"name": "Card", "position": [40, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
        {"type": "chapterScene", "chapterName": "CardImage", "chapter": "chapter2", "checkRatingPrompt": true,
         "tutScript": "DogZone"}]},
    {"name": "Crate", "position": [60, 1, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "DblPrompt", "active": false}, {"name": "DogPrompt", "active": false},
    {"name": "DogZone", "position": [80, 50, 0], "components": [{"type": "GrabTuvoTutorial",
        "promptGroup": "DogPrompt", "grabBtnObj": "DogPrompt", "dblJumpPromptGroup": "DblPrompt"}]})";

TEST_F(Level, ACrateStartsTheCardWhichFadesInHoldsFadesOutArmsTheRatingAndStartsTheDoubleJumpPrompt) {
    Make(kCard);
    EXPECT_FALSE(shown("CardImage"));
    // The default of -1 tells a stored 0 from a missing key: the card's key must exist and be 0
    // before the card is entered.
    EXPECT_EQ(Preferences::GetInt("chapter2", -1), 0);
    // Moved straight into the trigger box, which spans x 39 to 41. The hero stays where he is, so
    // the crate alone starts the card.
    w->Object("Crate").transform().SetPosition(Vector3(40, 1, 0));
    w->Step(1);
    ASSERT_TRUE(shown("CardImage"));
    EXPECT_TRUE(w->Get<pauseMenu>("PauseMenu").disablePause);
    std::vector<float> alpha;
    // The limit of 200 frames ends the loop if the card never hides; the length check below then
    // fails instead of the test hanging.
    while (shown("CardImage") && alpha.size() < 200) {
        w->Step(1);
        alpha.push_back(w->Get<platform::Image>("CardImage").color.a);
    }
    // 1 s in, 1 s white, 1 s out, at 30 frames a second.
    ASSERT_NEAR(static_cast<double>(alpha.size()), 90, 2);
    // These numbers fit a straight fade whose first frame is the step that showed the card.
    // alpha[13] then follows the 15th frame, and 15/30 is 0.5. White runs from index 28 to 57, and
    // alpha[72] lies 15 frames after that, halfway out again.
    EXPECT_NEAR(alpha[13], 0.5f, 1e-3f);
    // An exact comparison: the hold must sit at 1 and not just near it, for 30 frames.
    EXPECT_EQ(std::count(alpha.begin(), alpha.end(), 1.f), 30);
    EXPECT_NEAR(alpha[72], 0.5f, 1e-3f);
    // The last sample is taken in the step that hid the image, so the fade has to reach exactly 0
    // by then and not be cut off.
    EXPECT_EQ(alpha.back(), 0.f);
    EXPECT_FALSE(w->Get<pauseMenu>("PauseMenu").disablePause);
    EXPECT_EQ(Preferences::GetInt("chapter2"), 1);
    EXPECT_EQ(Preferences::GetInt("AssignedRatingFlag"), 1);
    EXPECT_EQ(Preferences::GetInt("PromptForRating"), 1);
    // The default of -1 would show up if the card had not written the key. A counter of 0 is what
    // makes the next visit to the title show the prompt.
    EXPECT_EQ(Preferences::GetInt("RatePromptCounter", -1), 0);

    // Brackets the delay before the double-jump prompt: still hidden 1.4 s after the card has
    // gone, shown by 1.6 s. The zone object itself is switched off by then.
    w->StepSeconds(1.4);
    EXPECT_FALSE(shown("DblPrompt"));
    w->StepSeconds(0.2);
    EXPECT_TRUE(shown("DblPrompt"));
    EXPECT_FALSE(shown("DogZone"));

    // Once entered, the card is done for the load.
    w->Object("Crate").transform().SetPosition(Vector3(60, 1, 0));
    w->Step(2);
    w->Object("Crate").transform().SetPosition(Vector3(40, 1, 0));
    w->Step(2);
    EXPECT_FALSE(shown("CardImage"));
}

// Two separate refusals: a chapter key other than 0 keeps the card hidden, and an
// AssignedRatingFlag of 1 keeps a card that does play from arming the prompt again.
TEST_F(Level, ACardArmsTheRatingOnlyOnceAndShowsNothingWhenItsKeyIsNotZero) {
    Make(kCard);
    Preferences::SetInt("AssignedRatingFlag", 1);
    Preferences::SetInt("PromptForRating", 0);
    Preferences::SetInt("chapter2", 1);
    w->Object("Crate").transform().SetPosition(Vector3(40, 1, 0));
    w->Step(2);
    EXPECT_FALSE(shown("CardImage"));
    // The refused entry did not use the card up; with its key back at 0 it can still start in the
    // same load.
    Preferences::SetInt("chapter2", 0);
    w->Object("Player").transform().SetPosition(Vector3(40, 1, 0)); // the hero as well as the crate
    w->Step(2);
    ASSERT_TRUE(shown("CardImage"));
    // Longer than the three seconds of fade, hold and fade, so the card has finished before the
    // rating key is read.
    w->StepSeconds(3.2);
    EXPECT_FALSE(shown("CardImage"));
    EXPECT_EQ(Preferences::GetInt("PromptForRating"), 0); // the arming was spent
}

// --- the loading text and the frame-rate label ------------------------------------------------------------

std::string Loading(const std::string& labels) {
    // The labels are pasted in as JSON text, so the caller passes a whole array with its brackets.
    return R"({"scene": "t", "objects": [{"name": "Label", "components": [{"type": "Text", "text": "Loading"},
        {"type": "LoadingText", "label": "Label", "labelList": )" +
           labels + "}]}]}";
}

TEST(LoadingLabel, CyclesItsTextsOneASecond) {
    World w(Loading(R"(["One", "Two", "Three"])"));
    std::vector<std::string> texts;
    for (int s = 0; s < 4; ++s) {
        w.Step(1);
        texts.push_back(w.Get<platform::Text>("Label").text);
        // Together with the single step above this makes one second a round, so each text is read
        // one frame into its turn and not on the edge of a change. The fourth round shows the
        // return to the first text.
        w.StepSeconds(1.0 - w.frameDt());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"One", "Two", "Three", "One"}));
}

// The label starts out as "Loading", so the empty text shows that it was cleared and not just left
// alone. The 2.5 s cover two changes of a filled list, yet the index stays at 0.
TEST(LoadingLabel, AnEmptyListShowsNothingAndDoesNotCycle) {
    World w(Loading("[]"));
    w.StepSeconds(2.5);
    EXPECT_EQ(w.Get<platform::Text>("Label").text, "");
    EXPECT_EQ(w.Get<Zorvik::LoadingText>("Label")._labelIdx, 0);
    EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
}

// Gives the first label found in the current draw list, or an empty text when no label was drawn.
// The scenes that use it hold a single counter, so there is no other label to confuse it with.
std::string LastLabel() {
    for (const auto& c : platform::Gui::drawList())
        if (c.kind == platform::GuiCommand::Kind::Label) return c.text;
    return "";
}

TEST(FrameRateLabel, ConvergesToTheSteadyFrameRate) {
    World w(R"({"scene": "t", "objects": [{"name": "Fps", "components": [{"type": "FPSCounter"}]}]})");
    // The counter shows a damped frame time that needs many frames to settle. At 30 frames a
    // second it settles at 1/30 s, which reads as 33.3 ms.
    w.Step(200);
    EXPECT_EQ(LastLabel(), "33.3 ms (30 fps)");
}

TEST(FrameRateLabel, BeforeAnyMeasuredFrameItReadsZeroNotInfinity) {
    World w(R"({"scene": "t", "objects": [{"name": "Fps", "components": [{"type": "FPSCounter"}]}]})");
    Time::SetTimeScale(0); // no game time passes: the damped frame time stays 0
    w.Step(3);
    EXPECT_EQ(LastLabel(), "0.0 ms (0 fps)");
    // The scale is set through a static call and not on this world, so it is put back for the
    // tests that follow. The check above is an EXPECT, which lets this line run even when it
    // fails.
    Time::SetTimeScale(1);
}

// One value below the range and one above it. Both have to be replaced when the scene loads, with
// a warning, so that no label is drawn at a negative size or larger than the screen.
TEST(FrameRateLabel, AFontShareOutsideTheScreenReadsAsTheDefault) {
    for (const char* ratio : {"-0.5", "3"}) {
        SCOPED_TRACE(ratio);
        World w(
            std::string(
                R"({"scene": "t", "objects": [{"name": "Fps", "components": [{"type": "FPSCounter", "fontSizeRatio": )") +
            ratio + "}]}]}");
        EXPECT_FLOAT_EQ(w.Get<Zorvik::FPSCounter>("Fps").fontSizeRatio, 0.04f);
        EXPECT_FALSE(w.Logs(platform::LogLevel::Warning).empty());
    }
}

} // namespace
