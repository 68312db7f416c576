// The pause menu: pausing and resuming with the time scale and the hero's lock, the pause lock of
// sequences, "Cancel" and its latch, the pages, every option's effect, going to the background, the last
// checkpoint, the quit to the title, the letters gallery, and the menu driven by keyboard, gamepad and
// mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SourceDir.h"
#include "flow/pauseMenu.h"
#include "flow/picturesScript.h"
#include "hero/GUIDeaths.h"
#include "hero/GUIManager.h"
#include "hero/GrabPickups.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "hero/postBox.h"
#include "mobile/DetectEscapeKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"
#include "tests/flow/PauseScene.h"

using platform::AudioSystem;
using platform::PlaybackState;
using platform::UiEvents;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// The paused time scale is tiny but not zero. Ninety frames at 30 a second are 3 real seconds and
// move the game clock by only about 0.00003 s.
constexpr float kPaused = 0.00001f;

struct Pause : ::testing::Test {
    std::unique_ptr<World> w;
    // Builds a fresh level and can be called again within a test. The progress function writes the
    // stored keys, and it must run before the load because the level's objects read them as they
    // start.
    void Make(bool xbox = false, const std::function<void()>& progress = pausetest::Progress) {
        // The old world has to be gone before the new one is built. A plain assignment would
        // construct the second while the first still lives, and both use the same static services,
        // such as the time and the preferences.
        w.reset();
        w = std::make_unique<World>();
        progress();
        w->Load(pausetest::Scene(xbox), "level.json");
        w->Step(3);
    }
    void SetUp() override { Make(); }
    // Every run of the fixture is a clean one: nothing is missing from its level.
    void TearDown() override {
        // A test may end without a world, so the pointer is checked before its log is read.
        if (w)
            for (const auto& e : w->Logs(platform::LogLevel::Error))
                ADD_FAILURE() << e.message;
    }
    pauseMenu& menu() { return w->Get<pauseMenu>("PauseMenu"); }
    playerStopper& stopper() { return w->Get<playerStopper>("Player"); }
    lifeControl& life() { return w->Get<lifeControl>("Player"); }
    // True only if the object and its parents are all active, so a page also counts as hidden when
    // something above it is switched off.
    bool shown(const std::string& path) { return w->Object(path).activeInHierarchy(); }
    // Takes two frames, one with the button down and one with it up. A pause asked for in the
    // first is therefore fully applied when this returns.
    void Tap(const std::string& button) {
        InputDriver(*w).Press(button);
        w->Step();
        InputDriver(*w).Release(button);
        w->Step();
    }
    // A click on a button of the menu, at its rectangle's centre, as a finger would.
    void Click(const std::string& path) {
        const Rect r = w->Get<platform::RectTransform>(path).ScreenRect();
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        InputDriver(*w).Touch(0, "began", x, y);
        w->Step();
        InputDriver(*w).Touch(0, "ended", x, y);
        w->Step(2); // the click, and the frame in which its page settles
    }
    std::string selected() {
        // Nothing selected gives an empty string, so a failed comparison prints readable text
        // instead of following a null pointer.
        GameObject* s = UiEvents::selected();
        return s ? s->Path() : "";
    }
    PlaybackState pauseMusic() { return menu().pauseMusic.playbackState(); }
};

TEST_F(Pause, StartPausesFromTheNextFrameAndStartAgainResumes) {
    EXPECT_FALSE(shown("Menu/Backdrop"));
    EXPECT_EQ(Time::timeScale(), 1);
    // Press and release are stepped apart here, unlike in Tap, because the test looks at the frame
    // between them: the menu is already paused while the time scale is still 1.
    InputDriver(*w).Press("Start");
    w->Step();
    EXPECT_TRUE(menu().paused);
    EXPECT_EQ(Time::timeScale(), 1) << "applied in the next frame";
    EXPECT_FALSE(shown("controlsAllGrp"));
    EXPECT_FALSE(shown("Tutorials"));
    EXPECT_FALSE(shown("Chapter01"));
    EXPECT_FALSE(shown("ShardPrompt"));
    EXPECT_FALSE(shown("LetterPrompt"));
    // The separate escape key detector is switched off for as long as the menu is open, and
    // switched on again when the game resumes.
    EXPECT_FALSE(w->Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
    EXPECT_EQ(pauseMusic(), PlaybackState::Playing);
    EXPECT_TRUE(menu().showMainMenu);
    EXPECT_TRUE(w->Get<GUIManager>("ShardCount").guiVisible);
    InputDriver(*w).Release("Start");
    w->Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), kPaused);
    EXPECT_TRUE(stopper().disableInput);
    EXPECT_TRUE(menu().allowEnableToggle);
    EXPECT_TRUE(shown("Menu/Backdrop"));
    EXPECT_TRUE(shown("Menu/Main"));
    // Game time all but stops: a death waits as long as the pause lasts.
    life().dieFall = true;
    // The fall death was set during the pause. Its wait counts game time, so 90 frames bring it no
    // nearer and the blackout does not begin.
    const double t = w->time();
    w->Step(90);
    EXPECT_LT(w->time() - t, 1e-3);
    EXPECT_FALSE(life().noOneCanSee);

    // The resuming press starts the pause music too; the next running frame stops it at once.
    InputDriver(*w).Press("Start");
    w->Step();
    EXPECT_FALSE(menu().paused);
    EXPECT_EQ(pauseMusic(), PlaybackState::Playing);
    EXPECT_TRUE(shown("controlsAllGrp"));
    InputDriver(*w).Release("Start");
    w->Step();
    EXPECT_EQ(pauseMusic(), PlaybackState::Stopped);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stopper().disableInput);
    EXPECT_FALSE(shown("Menu/Backdrop"));
    EXPECT_FALSE(shown("Menu/Main"));
    EXPECT_TRUE(w->Get<Zorvik::DetectEscapeKey>("EscapeDetector")._canDetect);
    EXPECT_FALSE(w->Get<GUIManager>("ShardCount").guiVisible);
    // The selection is already back on Resume while the menu is hidden, so the next pause opens
    // with it.
    EXPECT_EQ(selected(), "Menu/Main/Resume");
    // Then the death takes its course.
    w->StepSeconds(3);
    // The death flag outlived the pause and led to exactly one reset, not to one for each paused
    // frame.
    EXPECT_EQ(hazardtest::OneShots(*w, "event:/Corvel/Corvel_reset"), 1);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST_F(Pause, ASequencesPauseLockKeepsItsTimeScaleAndStartOutUntilTheBlackoutLiftsIt) {
    // Without the lock the menu puts the time scale back to 1 in every running frame.
    Time::SetTimeScale(0.02f);
    w->Step();
    EXPECT_EQ(Time::timeScale(), 1);
    // With the lock on, the menu leaves the time scale alone, so the 0.02 set next survives three
    // frames where it was undone in one before.
    menu().disablePause = true;
    Time::SetTimeScale(0.02f);
    w->Step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f);
    Tap("Start");
    EXPECT_FALSE(menu().paused);
    // Going to the background does nothing either.
    platform::Application::NotifyBackground(true);
    w->Step();
    platform::Application::NotifyBackground(false);
    w->Step();
    EXPECT_FALSE(menu().paused);
    // The respawn blackout lifts the lock.
    Time::SetTimeScale(1);
    life().dieFall = true;
    // The loop is limited to 120 frames, about 4 seconds, so a blackout that does not come fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 120 && !life().noOneCanSee; ++i)
        w->Step();
    ASSERT_TRUE(life().noOneCanSee);
    // The blackout flag rises during a frame, and the menu gets one more frame to react to it and
    // lift the lock.
    w->Step();
    EXPECT_FALSE(menu().disablePause);
    // While paused a sequence cannot set the time scale: the paused state forces it back.
    Tap("Start");
    // The lock is gone, so this pause takes hold. A time scale of 3 set from outside lasts only
    // until the menu's next update.
    Time::SetTimeScale(3);
    w->Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), kPaused);
}

TEST_F(Pause, TheMenuReleasesOnlyTheLockItSet) {
    stopper().disableInput = true; // a cut-scene's
    w->Step(5);
    EXPECT_TRUE(stopper().disableInput) << "running frames leave it alone";
    // One flag serves both the cut-scene and the menu. Running frames do not touch it, but the
    // pause sets it and the resume clears it, even though the cut-scene had set it first.
    Tap("Start");
    Tap("Start");
    EXPECT_FALSE(stopper().disableInput) << "the menu locked it while paused, and released it";
}

TEST_F(Pause, CancelResumesFromTheMainPageBacksOutOfAPageAndActsOncePerPress) {
    Tap("Start");
    ASSERT_TRUE(menu().paused);
    menu().Options();
    w->Step();
    EXPECT_TRUE(shown("Menu/Options"));
    EXPECT_FALSE(shown("Menu/Main"));
    // Held down, "Cancel" acts once: back to the main page, not on to resuming.
    InputDriver(*w).Press("Cancel");
    // Five frames with the button down. Without the latch the second frame would find the main
    // page open and resume the game.
    w->Step(5);
    EXPECT_FALSE(shown("Menu/Options"));
    EXPECT_TRUE(menu().showMainMenu);
    EXPECT_TRUE(menu().paused);
    InputDriver(*w).Release("Cancel");
    w->Step();
    // Resuming with "Cancel" collects garbage once. The counter is read beforehand, so only the
    // collections of this test's resumes are counted.
    const int collections = platform::SceneManager::garbageCollectCount();
    Tap("Cancel");
    EXPECT_FALSE(menu().paused);
    EXPECT_EQ(platform::SceneManager::garbageCollectCount(), collections + 1);
    EXPECT_EQ(Time::timeScale(), 1);
    // Running, with the main page still marked open from the pause: "Cancel" resumes again (shows the
    // controls, stops the pause music, collects garbage).
    w->Object("controlsAllGrp").SetActive(false);
    Tap("Cancel");
    EXPECT_TRUE(shown("controlsAllGrp"));
    EXPECT_EQ(platform::SceneManager::garbageCollectCount(), collections + 2);
    // With it marked closed, "Cancel" only goes back: flags change, nothing else.
    menu().showMainMenu = false;
    w->Object("controlsAllGrp").SetActive(false);
    Tap("Cancel");
    EXPECT_TRUE(menu().showMainMenu);
    EXPECT_FALSE(shown("controlsAllGrp"));
    EXPECT_FALSE(menu().paused);
}

TEST_F(Pause, EachPageOpensOnItsFirstElementAndStartGoesBackToTheMainPage) {
    struct Case {
        const char* button;
        const char* page;
        const char* first;
    };
    // "first" is the element that must hold the selection when the page opens; without one,
    // keyboard and gamepad would have nothing to start from.
    const Case cases[] = {{"Controls", "Menu/ControlsPage", "Menu/ControlsPage/ControlsBack"},
                          {"Options", "Menu/Options", "Menu/Options/Music"},
                          {"Gallery", "Menu/Gallery", "Menu/Gallery/GalleryBack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every page gets a new level, so the state left by the previous page cannot help or
        // hinder this one.
        Make();
        Tap("Start");
        EXPECT_EQ(selected(), "Menu/Main/Resume");
        Click(std::string("Menu/Main/") + c.button);
        EXPECT_EQ(selected(), c.first);
        EXPECT_FALSE(shown("Menu/Main"));
        EXPECT_FALSE(menu().showMainMenu);
        EXPECT_FALSE(w->Get<GUIManager>("ShardCount").guiVisible);
        EXPECT_TRUE(shown(c.page));
        // The position is checked as well as the activity, because the gallery stays active while
        // it is put away; only its place tells whether it can be seen.
        const Rect r = w->Get<platform::RectTransform>(c.page).ScreenRect();
        EXPECT_EQ(r.y, 0) << "in sight";
        // "Start" on a page goes back instead of resuming.
        Tap("Start");
        EXPECT_TRUE(menu().paused);
        EXPECT_TRUE(shown("Menu/Main"));
        EXPECT_EQ(selected(), "Menu/Main/Resume");
        EXPECT_TRUE(w->Get<GUIManager>("ShardCount").guiVisible);
        if (std::string(c.button) == "Gallery") {
            // The gallery is moved out of sight, not hidden.
            EXPECT_TRUE(shown(c.page));
            EXPECT_EQ(w->Object(c.page).transform().position(), Vector3(0, -999999, 0));
            EXPECT_LT(w->Get<platform::RectTransform>(c.page).ScreenRect().y, -900000);
        } else {
            EXPECT_FALSE(shown(c.page));
        }
    }
}

TEST_F(Pause, TheConsoleEditionShowsItsOwnOptionsPage) {
    for (bool xbox : {false, true}) {
        SCOPED_TRACE(xbox);
        Make(xbox);
        Tap("Start");
        Click("Menu/Main/Options");
        // The two pages exclude each other: the same button opens one or the other depending on
        // the edition of the scene.
        EXPECT_EQ(shown("Menu/Options"), !xbox);
        EXPECT_EQ(shown("Menu/OptionsXbox"), xbox);
    }
}

TEST_F(Pause, TheSlidersSetTheBusesAndTheLevitationSpeed) {
    auto& audio = AudioSystem::Get();
    Tap("Start");
    Click("Menu/Main/Options");
    // Pausing and opening the page have already started sounds, so only those started after this
    // point are counted.
    const int clicks = static_cast<int>(w->Events("audio.start").size());
    w->Get<platform::Slider>("Menu/Options/Music").SetValue(0.4f);
    w->Get<platform::Slider>("Menu/Options/Sounds").SetValue(0.7f);
    w->Get<platform::Slider>("Menu/Options/Levitation").SetValue(6);
    EXPECT_EQ(menu().clicker.playbackState(), PlaybackState::Playing) << "a click at the new level";
    // Three sliders were moved, yet just one sound was started.
    EXPECT_EQ(static_cast<int>(w->Events("audio.start").size()), clicks + 1);
    // The levitation speed is written by the slider's own call, so it can be checked before any
    // frame has run; the buses are read after the next step.
    EXPECT_FLOAT_EQ(w->Get<GrabPickups>("grabBox").speedAdjustment, 6);
    // Set by hand to a level that no slider has, so a menu that also wrote the boss buses would be
    // caught in the next frame.
    audio.GetBus("bus:/Boss01Music").SetVolume(0.9f);
    w->Step();
    EXPECT_FLOAT_EQ(audio.GetBus("bus:/SFX").volume(), 0.7f);
    EXPECT_FLOAT_EQ(audio.GetBus("bus:/Ambiance").volume(), 0.7f);
    EXPECT_FLOAT_EQ(audio.GetBus("bus:/EP1Music").volume(), 0.4f);
    EXPECT_FLOAT_EQ(audio.GetBus("bus:/Boss01Music").volume(), 0.9f) << "boss music keeps its level";
    EXPECT_FLOAT_EQ(audio.GetBus("bus:/Boss02Music").volume(), 1);
    EXPECT_FLOAT_EQ(menu().pauseMusic.volume(), 0.1f);
    EXPECT_FLOAT_EQ(menu().clicker.volume(), 0.7f);
    // Both follow the hero.
    EXPECT_EQ(menu().pauseMusic.position(), w->Object("Player").transform().position());
    EXPECT_EQ(menu().clicker.position(), w->Object("Player").transform().position());
    // Applied in every frame, but traced only as they change.
    const size_t traced = w->Events("audio.bus").size();
    // Ten more frames apply the same volumes again. The number of bus events must not grow, or the
    // trace would fill up with repeats.
    w->Step(10);
    EXPECT_EQ(w->Events("audio.bus").size(), traced);
}

TEST_F(Pause, TheButtonsSetVerticalSyncResolutionAndQuality) {
    struct Case {
        const char* button;
        int vsync, width, height, quality;
    };
    // 5 is a value that none of the buttons sets, so the first click must really write its 1 to
    // pass.
    platform::QualitySettings::SetVSyncCount(5);
    platform::QualitySettings::SetQualityLevel(1);
    // Each row is the whole state after that click and all those before it, so the order matters:
    // "Res1366" still expects the 0 that "VsyncOff" left. The quality numbers are 0 for Ultra, 1
    // for Great and 2 for Low.
    const Case cases[] = {
        {"VsyncOn", 1, 1280, 720, 1}, {"VsyncOff", 0, 1280, 720, 1}, {"Res1366", 0, 1366, 768, 1},
        {"Res1600", 0, 1600, 900, 1}, {"Res1920", 0, 1920, 1080, 1}, {"Res1280", 0, 1280, 720, 1},
        {"Ultra", 0, 1280, 720, 0},   {"Low", 0, 1280, 720, 2},      {"Great", 0, 1280, 720, 1},
    };
    Tap("Start");
    Click("Menu/Main/Options");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clicks the component directly instead of touching the screen, so the settings are
        // checked at once, with no frame in between.
        w->Get<platform::Button>(std::string("Menu/Options/") + c.button).Click();
        EXPECT_EQ(platform::QualitySettings::vSyncCount(), c.vsync);
        EXPECT_EQ(platform::Screen::width(), c.width);
        EXPECT_EQ(platform::Screen::height(), c.height);
        EXPECT_EQ(platform::QualitySettings::GetQualityLevel(), c.quality);
    }
    EXPECT_TRUE(platform::Screen::fullScreen());
}

TEST_F(Pause, GoingToTheBackgroundPausesAtOnceWithoutMusicAndComingBackKeepsThePause) {
    platform::Application::NotifyBackground(true);
    // One frame is enough for the whole pause here, time scale and lock included, while "Start"
    // needs two.
    w->Step();
    EXPECT_TRUE(menu().paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), kPaused);
    EXPECT_TRUE(stopper().disableInput);
    EXPECT_TRUE(shown("Menu/Backdrop"));
    EXPECT_TRUE(shown("Menu/Main"));
    EXPECT_FALSE(shown("controlsAllGrp"));
    EXPECT_TRUE(w->Get<GUIManager>("ShardCount").guiVisible);
    EXPECT_EQ(pauseMusic(), PlaybackState::Stopped);
    platform::Application::NotifyBackground(false);
    w->Step(10);
    EXPECT_TRUE(menu().paused);
    EXPECT_FLOAT_EQ(Time::timeScale(), kPaused);
    Click("Menu/Main/Resume");
    w->Step();
    EXPECT_FALSE(menu().paused);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(stopper().disableInput);
}

TEST_F(Pause, LastCheckpointRespawnsWithoutCountingADeath) {
    // Moves the hero away from his respawn position at x = 0, so that finding him there later
    // proves the respawn.
    w->Object("Player").transform().SetPosition(Vector3(20, 1, 0));
    Tap("Start");
    Click("Menu/Main/LastCheckpoint");
    EXPECT_FALSE(menu().paused);
    EXPECT_TRUE(shown("controlsAllGrp"));
    // The respawn runs through the usual blackout, which takes game time and can only pass because
    // the click has also ended the pause.
    w->StepSeconds(3);
    EXPECT_NEAR(w->Object("Player").transform().position().x, 0, 1e-3);
    EXPECT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathTotal, 0);
    EXPECT_TRUE(w->Events("analytics").empty());
}

TEST_F(Pause, TheGallerySlotShowsAStoredLetterFromTheStartAndATakenOneOnceItsBoxIsEmptied) {
    struct Case {
        int stored; // "threeOpen" at start
        bool shownAtStart;
    };
    // Only a stored 1 means a letter waiting to be shown. The 2 makes sure that the check is for
    // exactly 1 and not for any value other than zero.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        Make(false, [&] {
            // The usual progress comes first and the letter's key after it, so the value under
            // test is the one that stays.
            pausetest::Progress();
            platform::Preferences::SetInt("threeOpen", c.stored);
        });
        auto& box = w->Get<postBox>("PostBox");
        EXPECT_EQ(box.isEmpty, c.shownAtStart);
        EXPECT_EQ(w->Object("Menu/Gallery/Slot3/Picture").activeSelf(), c.shownAtStart);
        // A 1 is set back to 0 when the slot takes it, while other values are left as they were.
        EXPECT_EQ(w->Get<picturesScript>("Menu/Gallery/Slot3").threeOpen, c.stored == 1 ? 0 : c.stored)
            << "a stored letter is taken once";
        box.isEmpty = true; // the box opened in this play
        w->Step();
        EXPECT_TRUE(w->Object("Menu/Gallery/Slot3/Picture").activeSelf());
    }
    // Another letter's key does not show this slot.
    Make(false, [] {
        pausetest::Progress();
        platform::Preferences::SetInt("fourOpen", 1);
    });
    EXPECT_FALSE(w->Object("Menu/Gallery/Slot3/Picture").activeSelf());
}

TEST_F(Pause, KeyboardArrowsMoveTheSelectionAndReturnClicksWhatIsSelected) {
    // This driver works at the level of the device, so the keys pass through the real mapping to
    // "Start", "Submit" and "Cancel" that the tests with named buttons skip.
    InputDriver keys(*w, InputDriver::Source::Device);
    keys.KeyDown("p");
    w->Step();
    keys.KeyUp("p");
    w->Step();
    ASSERT_TRUE(menu().paused);
    EXPECT_EQ(selected(), "Menu/Main/Resume");
    auto press = [&](const char* key) {
        keys.KeyDown(key);
        w->Step();
        keys.KeyUp(key);
        w->Step();
    };
    press("down");
    EXPECT_EQ(selected(), "Menu/Main/LastCheckpoint");
    // Three more steps down reach Options, and one step up from there lands on Gallery, so the
    // walk also checks the order of the main page.
    press("down");
    press("down");
    press("down");
    EXPECT_EQ(selected(), "Menu/Main/Options");
    press("up");
    EXPECT_EQ(selected(), "Menu/Main/Gallery");
    press("down");
    press("return");
    EXPECT_TRUE(shown("Menu/Options"));
    EXPECT_EQ(selected(), "Menu/Options/Music");
    // A selected slider takes left and right as steps of a tenth.
    press("left");
    press("left");
    // The music volume starts at 1, and two steps of 0.1 bring it to 0.8.
    EXPECT_NEAR(menu().musicVolume, 0.8f, 1e-5);
    // Held down, a direction moves once.
    keys.KeyDown("down");
    // Ten frames with the key held give one move, from Music to Sounds; a move in each frame would
    // carry the selection far down the page.
    w->Step(10);
    keys.KeyUp("down");
    w->Step();
    EXPECT_EQ(selected(), "Menu/Options/Sounds");
    // Escape is "Cancel": back to the main page, then on to resuming.
    press("escape");
    EXPECT_TRUE(shown("Menu/Main"));
    press("escape");
    EXPECT_FALSE(menu().paused);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(Pause, AGamepadPausesMovesAndChoosesAndItsBackButtonResumes) {
    InputDriver pad(*w, InputDriver::Source::Device);
    // Pad buttons go through the same calls as keys, each held for one frame and then up for one.
    auto press = [&](const char* button) {
        pad.KeyDown(button);
        w->Step();
        pad.KeyUp(button);
        w->Step();
    };
    press("joystick button 7");
    ASSERT_TRUE(menu().paused);
    auto& device = platform::Input::Module();
    device.SetGamepadAxis(1, 1); // the stick pushed down (the vertical axis is inverted)
    w->Step();
    // The stick returns to the centre before the selection is read, so the single push counts as a
    // single move.
    device.SetGamepadAxis(1, 0);
    w->Step();
    EXPECT_EQ(selected(), "Menu/Main/LastCheckpoint");
    press("joystick button 1");
    EXPECT_FALSE(menu().paused);
    press("joystick button 7");
    press("joystick button 0"); // A clicks the selected Resume
    EXPECT_FALSE(menu().paused);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(Pause, AMouseClickOnAButtonActsOnce) {
    Tap("Start");
    const Rect r = w->Get<platform::RectTransform>("Menu/Main/Gallery").ScreenRect();
    InputDriver mouse(*w, InputDriver::Source::Device);
    // The pointer is placed before the button goes down and both fall into the same frame, so the
    // press already lands on the Gallery button.
    mouse.Mouse(r.x + 10, r.y + 10).KeyDown("mouse 0");
    w->Step();
    mouse.KeyUp("mouse 0");
    w->Step();
    EXPECT_TRUE(menu().galleryMenu);
    EXPECT_EQ(selected(), "Menu/Gallery/GalleryBack");
}

// The confirm-return dialog's part: it calls the menu's quit late in a frame, after the menu's own update.
class QuitCaller : public Behaviour {
public:
    Ref<GameObject> menu;
    // Set by the test to ask for one quit in the next frame.
    bool armed = false;
    void OnLateUpdate() override {
        if (!armed) return;
        // Disarmed before the call, so one request leads to one quit even if this object gets
        // another late update.
        armed = false;
        menu->Need<pauseMenu>().Quit();
    }
};
// The registration lets the scene's JSON create the component by its type name and fill both
// fields; "menu" is given there as an object's name.
PLATFORM_REGISTER(QuitCaller, platform::Behaviour, FIELDS(menu, armed))

// The level as build index 2 beside a title scene at 0, in a data root of its own.
struct QuitToTitle : ::testing::Test {
    // Declared before the world, so it is destroyed after it: members go in reverse order, and the
    // engine must let go of its files before the folder is removed.
    platform::testing::TempDir root{"corvel-quit"};
    std::unique_ptr<World> w;
    void SetUp() override {
        namespace fs = std::filesystem;
        const std::string data = std::string(CORVEL_SOURCE_DIR) + "/data";
        fs::create_directories(root / "scenes");
        fs::copy_file(data + "/audio.json", root / "audio.json");
        // The project's own settings are kept and only the build list is replaced. The last two
        // arguments make a syntax error throw and let the file contain comments.
        platform::Json project =
            platform::Json::parse(std::ifstream(data + "/project.json"), nullptr, true, true);
        project["buildList"] = platform::Json::parse(R"([
            {"index": 0, "name": "Title", "file": "scenes/title.json"},
            {"index": 2, "name": "EPISODE01", "file": "scenes/level.json"}])");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the engine opens it.
        std::ofstream(root / "project.json") << project.dump();
        std::ofstream(root / "scenes/title.json")
            << R"({"scene": "Title", "objects": [{"name": "TitleThing"}]})";
        std::ofstream(root / "scenes/level.json") << pausetest::Scene(
            false, R"(, {"name": "Dialog", "components": [{"type": "QuitCaller", "menu": "PauseMenu"}]})");
        platform::testing::WorldOptions o;
        o.dataRoot = root.path();
        w = std::make_unique<World>(o);
        pausetest::Progress();
        // Loads the level as build index 2, as the game would, so that the quit really changes
        // from one listed scene to another.
        w->engine().LoadSceneFile(root / "scenes/level.json", 2);
        w->Step(3);
    }
};

TEST_F(QuitToTitle, QuitStopsTheBusesInOrderLeavesTheLevelAndLoadsTheTitleAtTimeScaleOne) {
    InputDriver(*w).Press("Start");
    w->Step();
    InputDriver(*w).Release("Start");
    w->Step();
    ASSERT_FLOAT_EQ(Time::timeScale(), kPaused);
    // The pause itself has already produced bus events. Only those from here on belong to the
    // quit.
    const size_t before = w->Events("audio.bus").size();
    w->Get<QuitCaller>("Dialog").armed = true;
    // One step covers the whole quit: the call in the late update, the stopped buses, and the
    // title loaded in place of the level.
    w->Step();
    std::vector<std::string> stopped;
    const auto buses = w->Events("audio.bus");
    // Changes of volume are traced under the same event name, so only the entries marked "stopAll"
    // are collected, in the order they were written.
    for (size_t i = before; i < buses.size(); ++i)
        if (buses[i].data.value("stopAll", false)) stopped.push_back(buses[i].data["path"]);
    EXPECT_EQ(stopped, (std::vector<std::string>{"bus:/EP1Music", "bus:/Ambiance", "bus:/SFX",
                                                 "bus:/Boss02Music", "bus:/Boss01Music"}));
    EXPECT_EQ(platform::SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Title");
    EXPECT_NE(GameObject::Find("TitleThing"), nullptr);
    EXPECT_EQ(GameObject::Find("PauseMenu"), nullptr);
    EXPECT_EQ(Time::timeScale(), 1) << "a pause carried into the title would stretch its every wait";
}

TEST_F(QuitToTitle, AQuitFromTheMenuButtonDuringASlowMotionToo) {
    // The pause lock keeps the menu from putting the 0.02 back to 1, so the slow motion is still
    // on when the quit is called.
    w->Get<pauseMenu>("PauseMenu").disablePause = true;
    Time::SetTimeScale(0.02f);
    w->Step();
    w->Get<pauseMenu>("PauseMenu").Quit();
    // A sequence setting its time scale again in the quit's frame does not carry it over either.
    Time::SetTimeScale(0.02f);
    w->Step();
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "Title");
    EXPECT_EQ(Time::timeScale(), 1);
}

} // namespace
