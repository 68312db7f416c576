// The ending in the creatures level, walked into from the left: its steps at their times, the camera's
// target and offsets, the hero locked in every frame and held still, the overlay's fades, the birds and
// the zeppelin, the two achievements by the death total, the tally from the stored counters, and the
// title loaded at the end without the level's pause or sounds carried into it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SourceDir.h"
#include "flow/SmoothCameraFollow.h"
#include "flow/bgBird.h"
#include "flow/deathNumDisplay.h"
#include "flow/endScene.h"
#include "flow/pauseMenu.h"
#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/GunControl.h"
#include "hero/playerStopper.h"
#include "mobile/SavedGameData.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

using platform::Preferences;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

constexpr int kTitle = 0;
constexpr float kDt = 1.f / 30.f;
const char* const kMelody = "event:/Environment/ENV_Melody_New";

// The death keys as a continue leaves them, by cause.
using Deaths = std::map<DeathCause, int>;

// The creatures level as a continue a few steps left of the ending's trigger, with the hero running
// right into it.
std::unique_ptr<World> WalkIntoTheEnding(const Deaths& deaths) {
    auto w = std::make_unique<World>();
    Preferences::SetInt("canload", 1);
    Preferences::SetInt("loadChapter", -1);
    Preferences::SetFloat("x", 274);
    Preferences::SetFloat("y", 1);
    Preferences::SetFloat("z", 0);
    for (const auto& [cause, n] : deaths)
        Preferences::SetInt(CounterOf(cause).key, n);
    w->LoadFile(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/creatures.json");
    InputDriver(*w).HoldAxis("Horizontal", 1);
    return w;
}

endScene& Ending(World& w) {
    return w.Get<endScene>("EndSceneStarter");
}

// The level comes from its file, outside the build list; the title by its build index.
bool InLevel() {
    return platform::SceneManager::activeSceneIndex() != kTitle;
}

// Steps until the hero probe has set the ending going (its first step locks the hero).
void StepUntilTheEndingStarts(World& w) {
    for (int i = 0; i < 150 && !Ending(w).disablePlayer; ++i)
        w.Step();
    ASSERT_TRUE(Ending(w).disablePlayer) << "the hero never reached the ending";
}

int Unlocks(World& w, const std::string& id) {
    int n = 0;
    for (const auto& e : w.Events("services.facade"))
        if (e.data.value("id", "") == id) ++n;
    return n;
}

bool Near(const Vector3& a, const Vector3& b, float tol) {
    return Vector3::Distance(a, b) < tol;
}

// What one frame of the ending showed, read after the frame.
struct Frame {
    double t = 0;
    Vector3 followdistance;
    float damping = 0;
    Vector3 camera, camPos, corvelRoot, tuvo, hero, birds, zeppelin;
    bool bubbles = true, partTwo = false, bossScene = true, underwater = true;
    bool ecBG = false, ectbc = false, credits = false, ecyostel = false, eczorvik = false, tally = false;
    std::string creditsState;
    bool humming = false;
    float overlay = 0;
    bool fadeOut = false, fadeIn = false, fadeOutEnd = false, moveBirds = false, startBirds = false;
    bool canQuit = false, disablePause = false, lastCheckButton = true;
    bool locked = false; // all three of the hero's locks and the gun's pointers
    int constraints = 0;
    std::map<std::string, bool> fly;
    bool visible = false;
    bool cameraTold = false; // the camera's own ending flag
};

Frame Read(World& w) {
    Frame f;
    f.t = w.time();
    const auto& cam = w.Get<SmoothCameraFollow>("mainCamera");
    f.followdistance = cam.followdistance;
    f.damping = cam.damping;
    f.camera = w.Object("mainCamera").transform().position();
    f.camPos = w.Object("camPos").transform().position();
    f.corvelRoot = w.Object("EndSceneContents/CorvelRoot").transform().position();
    f.tuvo = w.Object("EndSceneContents/PartTwo/TuvoEnd").transform().position();
    f.hero = w.Object("Player").transform().position();
    f.birds = w.Object("EndSceneContents/PartTwo/BackgroundBirds").transform().position();
    f.zeppelin = w.Object("EndSceneContents/PartTwo/Zeppelin").transform().position();
    f.bubbles = w.Get<platform::ParticleSystem>("EndSceneContents/UnderwaterStuff/Bubbles").emissionEnabled;
    f.partTwo = w.Object("EndSceneContents/PartTwo").activeSelf();
    f.bossScene = w.Object("EndSceneContents/BossScene").activeSelf();
    f.underwater = w.Object("EndSceneContents/UnderwaterStuff").activeSelf();
    f.ecBG = w.Object("EndCards/ecBG").activeSelf();
    f.ectbc = w.Object("EndCards/ectbc").activeSelf();
    f.credits = w.Object("EndCards/credits").activeSelf();
    f.creditsState = w.Get<platform::Animator>("EndCards/credits").currentStateName(0);
    f.ecyostel = w.Object("EndCards/ecyostel").activeSelf();
    f.eczorvik = w.Object("EndCards/eczorvik").activeSelf();
    f.tally = w.Object("EndCards/circleDeath").activeSelf();
    const endScene& e = Ending(w);
    f.humming = e.kidsHumming.playbackState() == platform::PlaybackState::Playing;
    f.overlay = w.Get<platform::Graphic>("BlackOutEndScene").color.a;
    f.fadeOut = e.fadeOut;
    f.fadeIn = e.fadeIn;
    f.fadeOutEnd = e.fadeOutEnd;
    f.moveBirds = e.moveBirdsNZep;
    f.startBirds = e.startBirds;
    f.canQuit = e.canQuit;
    f.disablePause = w.Get<pauseMenu>("PauseMenu").disablePause;
    f.lastCheckButton = w.Object("PauseCanvas/Main/LastCheckpoint").activeSelf();
    const auto& stopper = w.Get<playerStopper>("Player");
    f.locked = stopper.disableInput && stopper.disableJump && stopper.disableShoot &&
               w.Get<GunControl>("SHOOT").disablePointers;
    f.constraints = w.Get<platform::Rigidbody>("Player").constraints;
    for (const char* bird : {"Bird1", "Bird2", "Bird3"})
        f.fly[bird] =
            w.Get<platform::Animator>(std::string("EndSceneContents/PartTwo/BackgroundBirds/") + bird)
                .GetBool("Fly");
    f.visible = w.Get<GUIDeaths>("GUIDeaths").isVisible;
    f.cameraTold = cam.endScene;
    return f;
}

// The ending played once from the hero's walk-in to the title, every frame of it recorded, and three
// seconds of the title after it. Before every frame the hero's locks are taken off, to see the ending
// put them back in that same frame.
struct Played {
    std::vector<Frame> frames; // from the frame the ending started in
    Vector3 heroAtStart;
    std::optional<double> titleLoadedAt;
    std::vector<std::string> tally;
    int activeAfter = -1;
    bool loggedLoad = false;
    std::vector<std::string> errors;
    std::vector<platform::TraceEvent> releases, starts, loads;
};

const Deaths kCounted = {{DeathCause::Impale, 1}, {DeathCause::Tuvo, 2},  {DeathCause::Eaten, 3},
                         {DeathCause::Squash, 4}, {DeathCause::Drown, 5}, {DeathCause::Fall, 6},
                         {DeathCause::Bird, 7},   {DeathCause::Fire, 8}};

Played& ThePlay() {
    static Played* p = [] {
        auto* played = new Played;
        // One engine at a time: this one goes before any other test makes its own.
        auto world = WalkIntoTheEnding(kCounted);
        World& w = *world;
        StepUntilTheEndingStarts(w);
        played->heroAtStart = w.Object("Player").transform().position();
        played->frames.push_back(Read(w));
        for (int i = 0; i < 3300 && InLevel(); ++i) {
            auto& stopper = w.Get<playerStopper>("Player");
            stopper.disableInput = stopper.disableJump = stopper.disableShoot = false;
            w.Get<GunControl>("SHOOT").disablePointers = false;
            // The tally reads the stored counters when it shows: one changed meanwhile shows as stored.
            if (!Ending(w).canQuit) Preferences::SetInt("deathTuvo", 20);
            const bool before = InLevel();
            if (before) {
                played->tally.clear();
                for (const char* row : {"Impale", "Tuvo", "Eaten", "Squash", "Drown", "Fall", "Bird", "Fire"})
                    played->tally.push_back(
                        w.Get<platform::Text>(std::string("EndCards/circleDeath/") + row + "/Count").text);
            }
            w.Step();
            if (!InLevel()) {
                played->titleLoadedAt = w.time();
                break;
            }
            played->frames.push_back(Read(w));
        }
        if (played->titleLoadedAt) w.StepSeconds(3);
        played->activeAfter = platform::SceneManager::activeSceneIndex();
        played->loggedLoad = w.Logged("Loading complete");
        for (const auto& l : w.Logs(platform::LogLevel::Error))
            played->errors.push_back(l.message);
        played->releases = w.Events("audio.release");
        played->starts = w.Events("audio.start");
        played->loads = w.Events("scene.load");
        return played;
    }();
    return *p;
}

// The time of the first recorded frame at which `holds` is true, counted from the ending's first frame.
std::optional<double> FirstAt(const std::function<bool(const Frame&)>& holds) {
    const Played& p = ThePlay();
    for (const Frame& f : p.frames)
        if (holds(f)) return f.t - p.frames.front().t;
    return std::nullopt;
}

TEST(Ending, ItsStepsComeAfterTheirWaits) {
    // Each step by what it changes first, and the wait before it.
    struct Step {
        int n;
        double wait;
        std::function<bool(const Frame&)> done;
    };
    const std::vector<Step> steps = {
        {2, 4, [](const Frame& f) { return !f.bubbles; }},
        {3, 1.1, [](const Frame& f) { return f.followdistance == Vector3(0, -2, 70) && f.damping == 0.3f; }},
        {4, 2.9, [](const Frame& f) { return f.followdistance == Vector3(0, -2, 40) && f.damping == 0.05f; }},
        {5, 32.5, [](const Frame& f) { return f.fadeOut && !f.bossScene; }},
        {6, 4.5, [](const Frame& f) { return f.partTwo && !f.underwater && f.startBirds; }},
        {7, 0.5, [](const Frame& f) { return f.fadeIn && !f.fadeOut && !f.startBirds; }},
        {8, 2, [](const Frame& f) { return f.humming; }},
        {9, 8, [](const Frame& f) { return f.moveBirds; }},
        {10, 1.2, [](const Frame& f) { return f.followdistance == Vector3(-30, -15, 320); }},
        {11, 0.2, [](const Frame& f) { return f.damping == 0.2f; }},
        {12, 9.5, [](const Frame& f) { return f.fadeOutEnd && f.ecBG && f.ectbc; }},
        {13, 4, [](const Frame& f) { return !f.ectbc; }},
        {14, 2, [](const Frame& f) { return f.credits; }},
        {15, 3, [](const Frame& f) { return f.creditsState == "creditRoll"; }},
        {16, 15, [](const Frame& f) { return !f.credits && !f.ecBG; }},
        {17, 1, [](const Frame& f) { return f.ecyostel; }},
        {18, 3, [](const Frame& f) { return !f.ecyostel; }},
        {19, 1, [](const Frame& f) { return f.eczorvik; }},
        {20, 3, [](const Frame& f) { return !f.eczorvik; }},
        {21, 0.0001, [](const Frame& f) { return f.canQuit && f.tally; }},
        {22, 3, [](const Frame& f) { return !f.disablePause && !f.lastCheckButton; }},
    };
    const Frame& first = ThePlay().frames.front();
    // Step 1, in the frame the hero probe entered.
    EXPECT_TRUE(first.locked && first.disablePause);
    EXPECT_EQ(first.followdistance, Vector3(0, 2, 70));
    EXPECT_EQ(first.damping, 15);
    EXPECT_EQ(first.constraints, platform::Freeze::All);
    double previous = 0, total = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.n));
        // Looked for after the step before: several undo what that one did.
        const double from = previous;
        const auto at = FirstAt(
            [&](const Frame& f) { return f.t - ThePlay().frames.front().t > from + 1e-6 && s.done(f); });
        ASSERT_TRUE(at.has_value());
        // A wait ends in the first frame at or after its time: never early, at most one frame late.
        EXPECT_GE(*at - previous, s.wait - 1e-4);
        EXPECT_LE(*at - previous, s.wait + kDt + 1e-4);
        previous = *at;
        total += s.wait;
    }
    // About 101.4 s in all, give or take a frame a step.
    EXPECT_NEAR(total, 101.4, 0.01);
    EXPECT_GE(previous, total - 1e-3);
    EXPECT_LE(previous, total + steps.size() * kDt);
    // Then the title, loaded asynchronously.
    ASSERT_TRUE(ThePlay().titleLoadedAt.has_value());
    EXPECT_GT(*ThePlay().titleLoadedAt - ThePlay().frames.back().t, 0);
    EXPECT_LT(*ThePlay().titleLoadedAt - ThePlay().frames.back().t, 0.5);
}

TEST(Ending, TheCameraFollowsTheFigureThenTheDogAtTheEndingsOffsets) {
    const Played& p = ThePlay();
    const double start = p.frames.front().t;
    // The target is the figure in part one and the dog from part two on, from the frame after the step.
    for (size_t i = 1; i < p.frames.size(); ++i) {
        const Frame &f = p.frames[i], &before = p.frames[i - 1];
        // In the frame of the move into part two the target is still where the figure was.
        const Vector3 target = before.partTwo ? f.tuvo : f.partTwo ? before.corvelRoot : f.corvelRoot;
        // camPos hangs under the hero: its world position comes back through his, a float far from here.
        EXPECT_TRUE(Near(f.camPos, target, 0.01f)) << f.t - start;
    }
    // The set is where each part plays.
    const Frame& one = p.frames[30];
    EXPECT_TRUE(Near(one.corvelRoot, endScene::PART_ONE, 1e-3f));
    const Frame last = p.frames.back();
    EXPECT_TRUE(Near(last.corvelRoot, endScene::PART_TWO, 1e-3f));
    // At damping 15 the camera stands at its offset from the figure within the first four seconds, and at
    // damping 10 at the dog's by the end of step 9.
    auto at = [&](double t) -> const Frame& {
        for (const Frame& f : p.frames)
            if (f.t - start >= t) return f;
        return p.frames.back();
    };
    const Frame& partOne = at(3.9);
    EXPECT_TRUE(Near(partOne.camera, partOne.corvelRoot - Vector3(0, 2, 70), 0.01f))
        << partOne.camera.x << ", " << partOne.camera.y << ", " << partOne.camera.z;
    const Frame& partTwo = at(56.5);
    EXPECT_TRUE(Near(partTwo.camera, partTwo.tuvo - Vector3(0, 0, 30), 0.01f))
        << partTwo.camera.x << ", " << partTwo.camera.y << ", " << partTwo.camera.z;
    // The ending has told the camera it plays.
    EXPECT_TRUE(p.frames.front().cameraTold);
}

TEST(Ending, TheHeroIsLockedInEveryFrameAndHeldStill) {
    const Played& p = ThePlay();
    int unlocked = 0;
    for (const Frame& f : p.frames) {
        unlocked += !f.locked;
        EXPECT_EQ(f.constraints, platform::Freeze::All);
        EXPECT_TRUE(Near(f.hero, p.heroAtStart, 1e-3f)) << f.t;
    }
    EXPECT_EQ(unlocked, 0);
    EXPECT_GT(p.frames.size(), 3000u);
}

TEST(Ending, TheOverlayFadesToBlackClearsAgainAndEndsBlackUnderTheCards) {
    const Played& p = ThePlay();
    const double start = p.frames.front().t;
    float darkest = 0, lightestAfter = 1;
    for (size_t i = 1; i < p.frames.size(); ++i) {
        const Frame &f = p.frames[i], &before = p.frames[i - 1];
        const double t = f.t - start;
        // A flag set by a step acts from the next frame on.
        if (!before.fadeOut && !before.fadeIn && !before.fadeOutEnd) {
            EXPECT_EQ(f.overlay, 0) << t;
        }
        // Toward black at frame time a frame, then back.
        if (before.fadeOut && !before.fadeOutEnd) {
            EXPECT_NEAR(f.overlay, before.overlay + (1 - before.overlay) * kDt, 1e-4f) << t;
        }
        if (before.fadeIn && !before.fadeOut && !before.fadeOutEnd) {
            EXPECT_NEAR(f.overlay, before.overlay * (1 - kDt), 1e-4f) << t;
        }
        if (f.fadeOut) darkest = std::max(darkest, f.overlay);
        // At the end black at once, and the clearing fade still on beside it takes its frame's share off.
        if (before.fadeOutEnd) {
            EXPECT_NEAR(f.overlay, 1 - kDt, 1e-4f) << t;
            lightestAfter = std::min(lightestAfter, f.overlay);
        }
    }
    EXPECT_GT(darkest, 0.98f);
    EXPECT_GT(lightestAfter, 0.96f);
}

TEST(Ending, BirdsTakeOffTheirTimeAfterTheSignalAndDriftWithTheZeppelin) {
    const Played& p = ThePlay();
    // The signal's last frame is the one step 7 ran in: the birds saw it still up in that frame.
    size_t last = 0;
    for (size_t i = 1; i < p.frames.size(); ++i)
        if (p.frames[i - 1].startBirds && !p.frames[i].startBirds) last = i;
    ASSERT_GT(last, 0u);
    const double signalEnd = p.frames[last].t;
    const std::map<std::string, double> timers = {{"Bird1", 0}, {"Bird2", 1.5}, {"Bird3", 4}};
    for (const auto& [bird, timer] : timers) {
        SCOPED_TRACE(bird);
        std::optional<double> first;
        bool grounded = false;
        for (const Frame& f : p.frames) {
            if (f.fly.at(bird) && !first) first = f.t;
            if (first && !f.fly.at(bird)) grounded = true;
        }
        ASSERT_TRUE(first.has_value());
        EXPECT_FALSE(grounded);
        // In the first frame whose time is past the signal's end plus the bird's delay.
        EXPECT_GT(*first, signalEnd + timer);
        EXPECT_LE(*first, signalEnd + timer + kDt + 1e-4);
    }
    EXPECT_NEAR(p.frames[last + 1].t - signalEnd, kDt, 1e-4); // the delay-free bird: the very next frame
    // Once they drift: the birds right and the zeppelin left, 3 units a second.
    for (size_t i = 1; i < p.frames.size(); ++i) {
        const Frame &f = p.frames[i], &before = p.frames[i - 1];
        if (!before.moveBirds) {
            // Still, but for the move of the whole set into part two.
            if (f.partTwo == before.partTwo) {
                EXPECT_EQ(f.birds, before.birds) << f.t;
            }
            continue;
        }
        EXPECT_NEAR(f.birds.x - before.birds.x, 3 * kDt, 1e-3f);
        EXPECT_NEAR(f.zeppelin.x - before.zeppelin.x, -3 * kDt, 1e-3f);
        EXPECT_EQ(f.birds.y, before.birds.y);
    }
}

TEST(Ending, TheTallyShowsTheStoredCountersInItsOrder) {
    const Played& p = ThePlay();
    // Impaled, the dog's, eaten, squashed, drowned, fallen, by a bird, burnt; the dog's as stored when
    // the tally showed, not as counted at the level's start (which the death total holds).
    EXPECT_EQ(p.tally, (std::vector<std::string>{"1", "20", "3", "4", "5", "6", "7", "8"}));
    // Shown while the game isn't paused, from step 21 on.
    for (size_t i = 1; i < p.frames.size(); ++i)
        EXPECT_EQ(p.frames[i].visible, p.frames[i - 1].canQuit) << p.frames[i].t;
}

TEST(Ending, TheTitleLoadsAndTheMelodyGoesWithTheLevel) {
    const Played& p = ThePlay();
    ASSERT_TRUE(p.titleLoadedAt.has_value());
    EXPECT_EQ(p.activeAfter, kTitle);
    EXPECT_TRUE(p.loggedLoad);
    // Once, asynchronously, by its build index.
    ASSERT_EQ(p.loads.size(), 1u);
    EXPECT_EQ(p.loads[0].data["buildIndex"], kTitle);
    EXPECT_EQ(p.loads[0].data["async"], true);
    // The melody was still playing when the title came; it was faded out with the level and released,
    // and nothing started it again.
    EXPECT_TRUE(p.frames.back().humming);
    int released = 0, started = 0;
    for (const auto& e : p.releases)
        released += e.data["path"] == kMelody && e.data.value("reason", "") == "owner removed";
    for (const auto& e : p.starts)
        started += e.data["path"] == kMelody;
    EXPECT_EQ(released, 1);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
}

// The end-of-game achievements by the death total the level counted at its start.
TEST(Ending, BeatingTheGameUnlocksItsAchievementAndFewDeathsTheOtherOne) {
    struct Case {
        Deaths deaths;
        bool fewDeaths;
    };
    const std::vector<Case> cases = {
        {{{DeathCause::Fall, 2}, {DeathCause::Fire, 3}}, true},                         // 5
        {{{DeathCause::Fall, 2}, {DeathCause::Fire, 3}, {DeathCause::Tuvo, 1}}, false}, // 6
        {{}, true},                                                                     // none
    };
    for (const Case& c : cases) {
        int total = 0;
        for (const auto& [cause, n] : c.deaths)
            total += n;
        SCOPED_TRACE(total);
        auto w = WalkIntoTheEnding(c.deaths);
        StepUntilTheEndingStarts(*w);
        ASSERT_EQ(w->Get<GUIDeaths>("GUIDeaths").deathTotal, total);
        // Nothing before step 12 (66.4 s on).
        w->StepSeconds(66.3);
        EXPECT_EQ(Unlocks(*w, "placeholder-mobile-ach-beat-game"), 0);
        EXPECT_EQ(Unlocks(*w, "placeholder-mobile-ach-five-times"), 0);
        w->StepSeconds(0.3);
        ASSERT_TRUE(Ending(*w).fadeOutEnd);
        EXPECT_EQ(Unlocks(*w, "placeholder-mobile-ach-beat-game"), 1);
        EXPECT_EQ(Unlocks(*w, "placeholder-mobile-ach-five-times"), c.fewDeaths ? 1 : 0);
    }
}

// A pause made while the title loads, by the "Start" button or by going to the background, must not
// leave the title at the pause's time scale: its logo sequence would take days.
TEST(Ending, APauseWhileTheTitleLoadsIsNotCarriedIntoTheTitle) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "Start");
        auto w = WalkIntoTheEnding({});
        StepUntilTheEndingStarts(*w);
        w->StepSeconds(101.3);
        while (w->Get<pauseMenu>("PauseMenu").disablePause)
            w->Step();
        // The load has begun (it takes half a second); pause at once.
        if (background)
            platform::Application::NotifyBackground(true);
        else
            InputDriver(*w).Press("Start");
        float slowest = 1;
        for (int i = 0; i < 30 && InLevel(); ++i) {
            w->Step();
            slowest = std::min(slowest, Time::timeScale());
        }
        ASSERT_FALSE(InLevel());
        EXPECT_EQ(slowest, pauseMenu::PAUSED_TIME_SCALE); // the pause did take hold in the level
        if (background) platform::Application::NotifyBackground(false);
        w->Step();
        EXPECT_EQ(Time::timeScale(), 1);
        const double t = w->time();
        w->Step(30);
        EXPECT_NEAR(w->time() - t, 1, 1e-3);
    }
}

// Numbers from the scene and the store out of their range: a bird's delay that is no time in seconds
// flies when the signal ends, the tally shows tampered counters as the death statistics count them, and
// a tally short of texts fills the ones it has.
TEST(Ending, ValuesOutOfTheirRangeAreSaidOrBounded) {
    auto w = WalkIntoTheEnding({{DeathCause::Eaten, 3},
                                {DeathCause::Squash, 4},
                                {DeathCause::Bird, 2000000000},
                                {DeathCause::Fire, -4}});
    const std::map<std::string, float> delays = {{"Bird2", std::nanf("")}, {"Bird3", -2}};
    for (const auto& [bird, delay] : delays)
        w->Get<bgBird>("EndSceneContents/PartTwo/BackgroundBirds/" + bird).timer = delay;
    // The birds start with part two.
    w->Step();
    w->Object("EndSceneContents").SetActive(true);
    w->Object("EndSceneContents/PartTwo").SetActive(true);
    w->Step();
    for (const auto& [bird, delay] : delays)
        EXPECT_EQ(w->Get<bgBird>("EndSceneContents/PartTwo/BackgroundBirds/" + bird).timer, 0) << bird;
    EXPECT_TRUE(w->Logged("bgBird: timer nan", platform::LogLevel::Error));
    EXPECT_TRUE(w->Logged("bgBird: timer -2", platform::LogLevel::Error));
    auto text = [&](const std::string& row) {
        return w->Get<platform::Text>("EndCards/circleDeath/" + row + "/Count").text;
    };
    auto& tally = w->Get<deathNumDisplay>("EndCards/circleDeath");
    tally.updateCount();
    EXPECT_EQ(text("Bird"), std::to_string(Zorvik::SavedGameData::MAX_COUNTER));
    EXPECT_EQ(text("Fire"), "0");
    tally.deathNums.resize(3);
    Preferences::SetInt("deathEaten", 5);
    Preferences::SetInt("deathSquash", 9);
    tally.updateCount();
    EXPECT_EQ(text("Eaten"), "5");
    EXPECT_EQ(text("Squash"), "4"); // not among the three: as it was
    EXPECT_TRUE(w->Logged("3 of the tally's 8 texts", platform::LogLevel::Error));
}

// What goes missing while the ending plays ends it at the step that needs it, never with an object that
// is gone; and what the tally's steps lack still lets the title come.
TEST(Ending, ACameraGoneDuringAWaitEndsItThereAndAMissingTallyTextStillLetsTheTitleCome) {
    {
        SCOPED_TRACE("the camera's follow removed a second in");
        auto w = WalkIntoTheEnding({});
        StepUntilTheEndingStarts(*w);
        w->StepSeconds(1);
        platform::Destroy(&w->Get<SmoothCameraFollow>("mainCamera"));
        w->StepSeconds(45); // past step 3, which moves the camera, and step 5, which would fade out
        EXPECT_TRUE(w->Logged("", platform::LogLevel::Error));
        EXPECT_FALSE(Ending(*w).fadeOut);
    }
    {
        SCOPED_TRACE("a tally text and the last button missing");
        auto w = WalkIntoTheEnding({});
        StepUntilTheEndingStarts(*w);
        w->Get<deathNumDisplay>("EndCards/circleDeath").deathNums[2] = nullptr;
        Ending(*w).lastCheckButton = nullptr;
        w->StepSeconds(101.4);
        for (int i = 0; i < 60 && InLevel(); ++i)
            w->Step();
        EXPECT_FALSE(InLevel());
        EXPECT_TRUE(w->Logged("deathNumDisplay: the tally's text 3 is missing", platform::LogLevel::Error));
    }
}

} // namespace
