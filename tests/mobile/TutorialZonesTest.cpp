// The tutorial zones on the hero's test level: each one's reveal on entry, completion on its control,
// the stored key that removes it from later runs, the record flags and sync flag, the respawn blackout
// and leaving; the message hub and the zones that wait on it; the highlight and the timed hide.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hero/lifeControl.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/GrabTuvoTutorial.h"
#include "mobile/LevitateTutorial.h"
#include "mobile/MoveTutorial.h"
#include "mobile/MsgDispatcher.h"
#include "mobile/PulsateEffect.h"
#include "mobile/SavedGameData.h"
#include "mobile/ThroughDoorTutorial.h"
#include "mobile/TutorialZone.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/TempDir.h"
#include "tests/hero/HazardScene.h"

using platform::Preferences;
using platform::testing::InputDriver;
using Zorvik::SavedGameData;

namespace {

using Flag = bool SavedGameData::Fields::*;

// What a zone shows: its control, its prompts and groups, all hidden at load, the highlights on objects
// of their own, and the hub.
const char* kShown = R"(
    {"name": "Ctl", "active": false}, {"name": "Prompt", "active": false}, {"name": "Prompt2", "active": false},
    {"name": "Grp", "active": false}, {"name": "Dbl", "active": false}, {"name": "First", "active": false},
    {"name": "Second", "active": false}, {"name": "Third", "active": false},
    {"name": "Pulse", "components": [{"type": "PulsateEffect", "tr": "Prompt"}]},
    {"name": "Pulse2", "components": [{"type": "PulsateEffect", "tr": "Prompt2"}]},
    {"name": "MsgDispatcher", "components": [{"type": "MsgDispatcher"}]})";

// A zone's trigger volume at x with the zone component of `type` and its keys.
std::string Zone(const std::string& name, float x, const std::string& type, const std::string& keys,
                 bool active = true) {
    // The keys text is pasted straight after the type string, so it has to open with its own
    // comma, as in `, "promptGroup": "Prompt"`, or be empty. The volume is 2 wide, so zones placed
    // at 10 and 20 do not overlap.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "position": [)" +
           std::to_string(x) + R"(, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": ")" +
           type + R"(")" + keys + "}]}";
}

// A test calls Run to build a world from zone text, moves the hero through it, and reads the
// result from the objects and from Preferences. The data directory belongs to the fixture and not
// to the world, so what one Run stores is there for the next one until FreshDevice replaces it.
class Zones : public hazardtest::Level {
protected:
    std::unique_ptr<platform::testing::TempDir> tmp =
        std::make_unique<platform::testing::TempDir>("corvel-tut");

    // A device of its own: nothing stored yet.
    void FreshDevice() {
        // The run has to end before its directory is swapped, because shutting down saves the keys
        // there. Done the other way round, the old world would save into a directory that is
        // already gone.
        EndRun();
        tmp = std::make_unique<platform::testing::TempDir>("corvel-tut");
    }

    // A run of the game on this test's data directory; the one before ends first, saving its keys.
    void Run(const std::string& zones) {
        EndRun();
        platform::testing::WorldOptions wo;
        wo.userDataDir = tmp->path();
        // The comma is added only when there are zones. With empty text, as in the hub test, a
        // trailing comma would break the object list.
        Build(std::string(kShown) + (zones.empty() ? "" : "," + zones), {}, 3, wo);
    }
    void EndRun() {
        // There is no world before the first Run, and none after an EndRun, so a repeated call
        // does nothing. Shutdown comes before the reset because it needs the engine alive.
        if (w) w->engine().Shutdown();
        w.reset();
    }
    // The run ends here and not in a destructor: tmp is a member of this class and is destroyed
    // before the members of its base, so the directory would go while a world was still open on
    // it.
    void TearDown() override { EndRun(); }

    // Reads the object's own active flag, which says nothing about its parents. The objects tested
    // here are placed at the top level.
    bool shown(const std::string& path) { return w->Object(path).activeSelf(); }
    bool pulsing(const std::string& path) { return w->Get<Zorvik::PulsateEffect>(path).enabled(); }
    // The lookup goes by the base type, so one helper serves each kind of zone. The reference
    // points into the current world and dangles after the next Run, EndRun or FreshDevice.
    Zorvik::TutorialZone& zone(const std::string& path = "Zone") {
        return w->Get<Zorvik::TutorialZone>(path);
    }
    Zorvik::MsgDispatcher& hub() { return w->Get<Zorvik::MsgDispatcher>("MsgDispatcher"); }
    void Enter(float x = 10) { Move(x); }
    // 30 is clear of the zones used here, which stand at 10 and 20.
    void Leave() { Move(30); }
    void Move(float x) {
        MoveHero(x);
        // The frames let the trigger's entry or exit reach the zone before the caller looks at it.
        w->Step(2);
    }
    // Dies by a fall and steps into the blackout, one frame past its start.
    void DieIntoBlackout() {
        // The fall is started by writing the field, then frames are stepped until the hero's state
        // reports the blackout. The 200-frame bound turns a blackout that never comes into a
        // failure instead of a hang. A failed ASSERT returns from this helper only, and the
        // calling test carries on.
        w->Write("Player.lifeControl.dieFall", true);
        for (int i = 0; i < 200 && !life().noOneCanSee; ++i)
            w->Step(1);
        ASSERT_TRUE(life().noOneCanSee);
        // The extra frame gives the zone's per-frame work a chance to see the blackout and react
        // to it.
        w->Step(1);
    }
    void WaitOutBlackout() {
        // Bounded like the wait above. It returns with the hero visible again but makes no new
        // entry, so callers follow it with Leave and Enter.
        for (int i = 0; i < 300 && life().noOneCanSee; ++i)
            w->Step(1);
        ASSERT_FALSE(life().noOneCanSee);
        w->Step(2);
    }
    bool syncRaised() { return Zorvik::DataSyncWatcher::Instance()->shouldSync; }
};

// The zones that an entry shows and their control completes.
struct EntryCase {
    const char* type;
    const char* control; // the field of the revealed control
    bool highlight;
    // Works the control and steps the world far enough for the completion to have happened by the
    // time it returns. The test checks the outcome straight afterwards.
    std::function<void(Zones&, platform::testing::World&)> use;
    const char* key;
    // Record fields that completion must set. An empty list also means that completion must leave
    // the sync flag down.
    std::vector<Flag> flags;
    bool staysAfterCompletion;
};

// The button is held for two frames so that per-frame input checks see it. The release comes with
// no step after it, so it is first noticed in whatever frame the caller runs next.
void Press(const char* button, platform::testing::World& w) {
    InputDriver(w).Press(button);
    w.Step(2);
    InputDriver(w).Release(button);
}

const std::vector<EntryCase>& EntryCases() {
    // Built on the first call and kept, so the lambdas and member pointers do not depend on the
    // order in which globals are initialised.
    static const std::vector<EntryCase> cases = {
        {"JumpTutorial",
         "jumpBtnObj",
         false,
         [](Zones&, auto& w) { Press("Jump", w); },
         "JumpTutorialCompleted",
         {&SavedGameData::Fields::jumpTutorActivated},
         false},
        {"ZapTutorial",
         "zapBtnObj",
         false,
         [](Zones&, auto& w) { Press("Zap", w); },
         "ZapTutorialCompleted",
         {&SavedGameData::Fields::zapTutorActivated},
         false},
        {"LetterTutorial",
         "letterBtnObj",
         true,
         [](Zones&, auto& w) { Press("Letter", w); },
         "LetterTutorialCompleted",
         {},
         false},
        {"ShootTutorial",
         "shootBtnObj",
         true,
         [](Zones&, auto& w) {
             InputDriver(w).HoldAxis("RA_Vertical", -0.15f); // inside the dead zone: nothing yet
             w.Step(2);
             ASSERT_TRUE(w.Object("Prompt").activeSelf());
             // The vertical axis still rests at -0.15 here, so it is the horizontal 0.5 that takes
             // the stick out of the dead zone.
             InputDriver(w).HoldAxis("RA_Horizontal", 0.5f);
             w.Step(2);
             InputDriver(w).HoldAxis("RA_Horizontal", 0).HoldAxis("RA_Vertical", 0);
         },
         "ShootTutorialCompleted",
         {&SavedGameData::Fields::shootTutorActivated},
         false},
        {"ThroughDoorTutorial",
         "doorBtnObj",
         true,
         [](Zones&, auto& w) {
             // This zone is completed by a call and not by a button. The template keyword is
             // needed because w has a deduced type in this lambda, so Get would otherwise not be
             // parsed as a template.
             w.template Get<Zorvik::ThroughDoorTutorial>("Zone").setCompletion();
             w.Step(1);
         },
         "ThroughDoorTutorialCompleted",
         {},
         false},
        {"GrabTuvoTutorial",
         "grabBtnObj",
         false,
         [](Zones&, auto& w) { Press("Tuvodrop", w); },
         "GrabTuvoTutorialCompleted",
         {&SavedGameData::Fields::grabTutorActivated, &SavedGameData::Fields::metTuvo,
          &SavedGameData::Fields::haveTuvo},
         true},
    };
    return cases;
}

// Builds the keys for one case. The ZapTutorial row gives `, "promptGroup": "Prompt", "zapBtnObj":
// "Ctl"`, and a row with a highlight gets the pulsate key added.
std::string KeysOf(const EntryCase& c) {
    std::string k = std::string(R"(, "promptGroup": "Prompt", ")") + c.control + R"(": "Ctl")";
    if (c.highlight) k += R"(, "pulsate": "Pulse")";
    return k;
}

TEST_F(Zones, EachZoneRevealsOnEntryCompletesOnItsControlAndNeverShowsAgain) {
    for (const EntryCase& c : EntryCases()) {
        SCOPED_TRACE(c.type);
        // Each case begins with nothing stored, so a key or record left by the case before cannot
        // decide this one.
        FreshDevice();
        Run(Zone("Zone", 10, c.type, KeysOf(c)));
        EXPECT_FALSE(shown("Ctl"));
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(zone().enabled()); // per-frame work off until an entry
        Enter();
        EXPECT_TRUE(shown("Ctl"));
        EXPECT_TRUE(shown("Prompt"));
        EXPECT_TRUE(zone()._inTutorial);
        EXPECT_EQ(pulsing("Pulse"), c.highlight);
        // Entering must not ask for a sync by itself, even for GrabTuvoTutorial, which stores
        // metTuvo on entry.
        EXPECT_FALSE(syncRaised());

        c.use(*this, *w);
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(pulsing("Pulse"));
        EXPECT_TRUE(shown("Ctl")); // the control stays
        EXPECT_FALSE(zone()._inTutorial);
        EXPECT_EQ(shown("Zone"), c.staysAfterCompletion);
        EXPECT_EQ(Preferences::GetInt(c.key), 1);
        for (Flag f : c.flags)
            EXPECT_TRUE(SavedGameData::fields().*f);
        // The sync flag goes up exactly when the zone has record fields to send. The letter and
        // door zones store their key but leave the flag down.
        EXPECT_EQ(syncRaised(), !c.flags.empty());

        // The next run: the stored key removes the zone at once, and walking in shows nothing.
        Run(Zone("Zone", 10, c.type, KeysOf(c)));
        EXPECT_FALSE(shown("Zone"));
        Enter();
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(shown("Ctl"));
    }
}

TEST_F(Zones, OnlyAKeyOfOneCountsAsDone) {
    for (int stored : {0, 2}) {
        SCOPED_TRACE(stored);
        FreshDevice();
        Run(Zone("Zone", 10, "JumpTutorial", R"(, "promptGroup": "Prompt", "jumpBtnObj": "Ctl")"));
        // The key is written while the first run is live, and the second Run then ends that run
        // and so saves it. A single Run could not show this, since the zone looks at its key when
        // it loads.
        Preferences::SetInt("JumpTutorialCompleted", stored);
        Run(Zone("Zone", 10, "JumpTutorial", R"(, "promptGroup": "Prompt", "jumpBtnObj": "Ctl")"));
        EXPECT_TRUE(shown("Zone"));
        Enter();
        EXPECT_TRUE(shown("Prompt"));
    }
}

TEST_F(Zones, TheRespawnBlackoutPutsTheJumpAndShootPromptsAwayUntilTheNextEntry) {
    for (const char* type : {"JumpTutorial", "ShootTutorial"}) {
        SCOPED_TRACE(type);
        FreshDevice();
        const std::string control = std::string(type) == "JumpTutorial" ? "jumpBtnObj" : "shootBtnObj";
        const bool shoot = control == "shootBtnObj"; // the jump zone has no highlight
        Run(Zone("Zone", 10, type,
                 R"(, "promptGroup": "Prompt", ")" + control + R"(": "Ctl")" +
                     (shoot ? R"(, "pulsate": "Pulse")" : "")));
        Enter();
        ASSERT_TRUE(shown("Prompt"));
        EXPECT_EQ(pulsing("Pulse"), shoot);
        DieIntoBlackout();
        // The blackout takes away the prompt, the highlight and the per-frame work, but the
        // revealed control stays, since the player has already been given it.
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(pulsing("Pulse"));
        EXPECT_FALSE(zone()._inTutorial);
        EXPECT_FALSE(zone().enabled());
        EXPECT_TRUE(shown("Ctl"));
        WaitOutBlackout();
        // The hero has to be outside before walking in counts as a new entry.
        Leave();
        Enter();
        EXPECT_TRUE(shown("Prompt"));
        EXPECT_TRUE(zone()._inTutorial);
        // Being put away by the blackout is not completion, so the key is still unset and a later
        // run would offer the tutorial again.
        EXPECT_EQ(Preferences::GetInt(std::string(type) + "Completed"), 0);
    }
}

TEST_F(Zones, LeavingTheLetterOrDoorZoneHidesItsButtonAndOnlyTheDoorCanStillBeCompleted) {
    for (const char* type : {"LetterTutorial", "ThroughDoorTutorial"}) {
        SCOPED_TRACE(type);
        FreshDevice();
        const bool door = std::string(type) == "ThroughDoorTutorial";
        Run(Zone("Zone", 10, type,
                 std::string(R"(, "promptGroup": "Prompt", "pulsate": "Pulse", ")") +
                     (door ? "doorBtnObj" : "letterBtnObj") + R"(": "Ctl")"));
        Enter();
        Leave();
        EXPECT_FALSE(shown("Ctl"));
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(pulsing("Pulse"));
        EXPECT_FALSE(zone().enabled());
        if (door) {
            EXPECT_TRUE(zone()._inTutorial); // still running
            // The hero is at 30 and the zone's per-frame work is off, yet the call still completes
            // it because the tutorial was left running.
            w->Get<Zorvik::ThroughDoorTutorial>("Zone").setCompletion();
            EXPECT_FALSE(shown("Zone"));
            EXPECT_EQ(Preferences::GetInt("ThroughDoorTutorialCompleted"), 1);
        } else {
            // With its per-frame work off the letter zone no longer reads the button, so the press
            // goes unnoticed.
            Press("Letter", *w);
            EXPECT_TRUE(shown("Zone"));
            EXPECT_EQ(Preferences::GetInt("LetterTutorialCompleted"), 0);
        }
    }
}

TEST_F(Zones, TheDogZoneMeetsTheDogStaysAfterCompletionAndGoesWithTheDoubleJumpPrompt) {
    Run(Zone(
        "Zone", 10, "GrabTuvoTutorial",
        R"(, "promptGroup": "Prompt", "grabBtnObj": "Ctl", "grpObj": "Grp", "dblJumpPromptGroup": "Dbl")"));
    Enter();
    EXPECT_EQ(Preferences::GetInt("metTuvo"), 1);
    EXPECT_TRUE(shown("Grp"));
    Leave(); // leaving while running puts the prompt away
    EXPECT_FALSE(shown("Prompt"));
    EXPECT_FALSE(zone()._inTutorial);
    Enter();
    Press("Tuvodrop", *w);
    EXPECT_FALSE(shown("Prompt"));
    EXPECT_EQ(Preferences::GetInt("haveTuvo"), 1);
    // A later entry in the same load shows the prompt again, and the drop completes it again.
    Leave();
    Enter();
    EXPECT_TRUE(shown("Prompt"));
    Press("Tuvodrop", *w);
    EXPECT_FALSE(shown("Prompt"));

    w->Get<Zorvik::GrabTuvoTutorial>("Zone").playDblJumpTut();
    // The checks bracket the delay: nothing has changed 1.4 s after the call, and by 1.6 s the
    // prompt is up and the zone has gone.
    w->StepSeconds(1.4);
    EXPECT_FALSE(shown("Dbl"));
    EXPECT_TRUE(shown("Zone"));
    w->StepSeconds(0.2);
    EXPECT_TRUE(shown("Dbl"));
    EXPECT_FALSE(shown("Zone"));
}

TEST_F(Zones, TheMovementTutorialStartsOnceCompletesOnAFifthOfTheStickAndHidesButtonsWhileDue) {
    // This local name hides the fixture's zone() for the rest of the test. The object has no
    // trigger volume, so startTutorial is what starts it and not an entry.
    const std::string zone = R"({"name": "BtnA"}, {"name": "BtnB"}, {"name": "MoveTutorial", "components": [
        {"type": "MoveTutorial", "joystickObj": "Ctl", "promptGroup": "Prompt", "pulsate": "Pulse",
         "btnsToHide": ["BtnA", "BtnB"]}]})";
    Run(zone);
    EXPECT_FALSE(shown("BtnA"));
    EXPECT_FALSE(shown("BtnB"));
    auto& move = w->Get<Zorvik::MoveTutorial>("MoveTutorial");
    move.startTutorial();
    EXPECT_TRUE(shown("Ctl"));
    EXPECT_TRUE(shown("Prompt"));
    EXPECT_TRUE(pulsing("Pulse"));
    w->Step(3);
    // The highlight's counter is kept to compare after the second start. A restart that reset it
    // would show up as a different value with no frame in between.
    const float ticks = w->Get<Zorvik::PulsateEffect>("Pulse")._ticks;
    move.startTutorial(); // a second start changes nothing
    EXPECT_EQ(w->Get<Zorvik::PulsateEffect>("Pulse")._ticks, ticks);

    // The pair pins the threshold: -0.19 leaves the prompt up and -0.2 completes, so the limit
    // itself counts and a negative pull is judged by its size.
    InputDriver(*w).HoldAxis("Horizontal", -0.19f);
    w->Step(2);
    EXPECT_TRUE(shown("Prompt"));
    InputDriver(*w).HoldAxis("Horizontal", -0.2f);
    w->Step(2);
    InputDriver(*w).HoldAxis("Horizontal", 0);
    EXPECT_FALSE(shown("Prompt"));
    EXPECT_FALSE(shown("MoveTutorial"));
    EXPECT_TRUE(shown("Ctl"));
    EXPECT_EQ(Preferences::GetInt("MoveTutorialCompleted"), 1);
    EXPECT_TRUE(SavedGameData::fields().moveTutorActivated);
    EXPECT_TRUE(syncRaised());
    move.startTutorial(); // and after completion neither
    EXPECT_FALSE(shown("Prompt"));

    Run(zone);
    EXPECT_FALSE(shown("MoveTutorial"));
    // The component can still be reached on its inactive object, and it knows it is completed,
    // which is why the start below shows nothing.
    EXPECT_TRUE(w->Get<Zorvik::MoveTutorial>("MoveTutorial")._completed);
    EXPECT_TRUE(shown("BtnA")); // nothing is due: the buttons stay
    w->Get<Zorvik::MoveTutorial>("MoveTutorial").startTutorial();
    EXPECT_FALSE(shown("Prompt"));
}

// --- the hub and the zones that wait on it --------------------------------------------------------------

const char* kLevitate = R"(, "firstGroup": "First", "secondGroup": "Second", "thirdGroup": "Third",
    "pulsate": "Pulse", "events": "MsgDispatcher")";
const char* kTwoPrompts = R"(, "promptGroup": "Prompt", "pulsate": "Pulse", "promptGroup2": "Prompt2",
    "pulsate2": "Pulse2", "events": "MsgDispatcher")";

void Lift(Zorvik::MsgDispatcher& hub, int slot, GameObject* what = nullptr) {
    // The handler is copied before it is called, so it may empty or replace its own slot while it
    // runs, as the levitate zone does. An empty slot is passed over, so a lift that nobody waits
    // for is harmless.
    if (auto h = hub.Item(slot)) h(what, nullptr);
}

TEST_F(Zones, TheHubRefusesIdsOutsideItsFourSlotsAndReplacesOrClearsAHandler) {
    Run("");
    int calls = 0;
    hub().SetItem(4, [&](GameObject*, GameObject*) { ++calls; });
    EXPECT_TRUE(w->Logged("MsgDispatcher has no slot 4", platform::LogLevel::Error));
    for (int id : {-1, 4})
        EXPECT_FALSE(hub().Item(id));
    hub().SetItem(3, [&](GameObject*, GameObject*) { ++calls; });
    hub().SetItem(3, [&](GameObject*, GameObject*) { calls += 10; });
    Lift(hub(), 3);
    // The total of 10 proves three things: the second handler replaced the first (11 would mean
    // both ran), the first is gone, and the one refused for slot 4 was not called.
    EXPECT_EQ(calls, 10);
    hub().SetItem(3, nullptr);
    EXPECT_FALSE(hub().Item(3));

    // A handler held for an owner goes with it, and only its owner's clear empties the slot.
    auto* owner = &w->Get<Zorvik::PulsateEffect>("Pulse2");
    hub().SetItem(
        2, [&](GameObject*, GameObject*) { ++calls; }, owner);
    // A clear that names another owner must leave the slot alone. Otherwise a zone going away
    // could drop the handler of a zone that took the slot after it.
    hub().ClearItemOf(2, &w->Get<Zorvik::PulsateEffect>("Pulse"));
    EXPECT_TRUE(hub().Item(2));
    platform::Destroy(&w->Object("Pulse2"));
    w->Step(1);
    EXPECT_FALSE(hub().Item(2));
}

TEST_F(Zones, TheLevitateZoneCompletesOnALiftThenShowsItsSecondAndThirdPrompts) {
    Run(Zone("Zone", 10, "LevitateTutorial", kLevitate));
    Lift(hub(), Zorvik::Messages::LevitatedObject); // before an entry: nobody waits
    EXPECT_EQ(Preferences::GetInt("LevitateTutorialCompleted"), 0);
    Enter();
    EXPECT_TRUE(shown("First"));
    EXPECT_TRUE(pulsing("Pulse"));
    ASSERT_TRUE(hub().Item(Zorvik::Messages::LevitatedObject));
    Lift(hub(), Zorvik::Messages::LevitatedObject);
    EXPECT_FALSE(shown("First"));
    EXPECT_FALSE(pulsing("Pulse"));
    EXPECT_FALSE(hub().Item(Zorvik::Messages::LevitatedObject));
    EXPECT_EQ(Preferences::GetInt("LevitateTutorialCompleted"), 1);
    EXPECT_TRUE(shown("Second"));
    // Second is up for at most 3.05 s before Third takes its place, and Third gets its own such
    // wait. The zone stays active until Third is gone.
    w->StepSeconds(3.05);
    EXPECT_FALSE(shown("Second"));
    EXPECT_TRUE(shown("Third"));
    EXPECT_TRUE(shown("Zone"));
    w->StepSeconds(3.05);
    EXPECT_FALSE(shown("Third"));
    EXPECT_FALSE(shown("Zone"));

    Run(Zone("Zone", 10, "LevitateTutorial", kLevitate));
    EXPECT_FALSE(shown("Zone"));
    Enter();
    EXPECT_FALSE(shown("First"));
}

TEST_F(Zones, AfterOneBlackoutTheLevitatePromptComesBackAndStaysUpThroughTheNext) {
    Run(Zone("Zone", 10, "LevitateTutorial", kLevitate));
    Enter();
    DieIntoBlackout();
    EXPECT_FALSE(shown("First"));
    EXPECT_FALSE(pulsing("Pulse"));
    EXPECT_FALSE(zone()._inTutorial);
    EXPECT_FALSE(zone().enabled());
    EXPECT_TRUE(hub().Item(Zorvik::Messages::LevitatedObject)); // the slot keeps its handler
    WaitOutBlackout();
    Leave();
    Enter();
    EXPECT_TRUE(shown("First"));
    DieIntoBlackout();
    // The first blackout turned the per-frame work off and the new entry did not turn it back on,
    // so this blackout goes unseen. The lift below still completes the zone because it arrives
    // through the hub.
    EXPECT_TRUE(shown("First")); // per-frame work stays off now
    Lift(hub(), Zorvik::Messages::LevitatedObject);
    EXPECT_FALSE(shown("First"));
    EXPECT_EQ(Preferences::GetInt("LevitateTutorialCompleted"), 1);
}

struct HubZoneCase {
    const char* type;
    // The hub slot whose message completes the first prompt. The test takes 1 minus this value for
    // the other zone's slot, which works while the two messages are 0 and 1.
    int slot;
    const char* key;
};
const HubZoneCase kHubZones[] = {
    {"PullTutorial", Zorvik::Messages::PulledCrate, "PullTutorialCompleted"},
    {"ShootLevitatedTutorial", Zorvik::Messages::LevitatedObject, "ShootLevitaedTutoralCompleted"},
};

TEST_F(Zones, ThePullAndShootLevitatedZonesWaitToBeActivatedThenSwapPromptsOnALift) {
    for (const auto& c : kHubZones) {
        SCOPED_TRACE(c.type);
        FreshDevice();
        Run(Zone("Zone", 10, c.type, kTwoPrompts));
        EXPECT_FALSE(shown("Zone")); // gone when first enabled, whatever the key
        Enter();
        EXPECT_FALSE(shown("Prompt"));
        // The zone is switched on with the hero already standing in it, so he is sent out and back
        // to make a proper entry.
        w->Object("Zone").SetActive(true);
        Leave();
        Enter();
        EXPECT_TRUE(shown("Prompt"));
        EXPECT_TRUE(pulsing("Pulse"));
        Lift(hub(), 1 - c.slot); // the other slot tells it nothing
        EXPECT_TRUE(shown("Prompt"));
        Lift(hub(), c.slot);
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(pulsing("Pulse"));
        EXPECT_TRUE(shown("Prompt2"));
        EXPECT_FALSE(pulsing("Pulse2")); // its highlight starts on the next frame
        EXPECT_FALSE(hub().Item(c.slot));
        w->Step(1);
        EXPECT_TRUE(pulsing("Pulse2"));
        // The second prompt waits for a button, and only then is the key checked and the zone
        // gone.
        Press("Trigger", *w);
        EXPECT_FALSE(shown("Prompt2"));
        EXPECT_FALSE(pulsing("Pulse2"));
        EXPECT_FALSE(shown("Zone"));
        EXPECT_EQ(Preferences::GetInt(c.key), 1);
    }
}

TEST_F(Zones, AButtonBeforeAnyLiftCompletesTheZoneAndEmptiesItsSlot) {
    for (const auto& c : kHubZones) {
        SCOPED_TRACE(c.type);
        FreshDevice();
        Run(Zone("Zone", 10, c.type, kTwoPrompts));
        w->Object("Zone").SetActive(true);
        // No Leave is needed here: the world is new and the hero has not yet been to the zone.
        Enter();
        Press("Grab", *w);
        EXPECT_FALSE(shown("Zone"));
        EXPECT_FALSE(shown("Prompt"));
        EXPECT_FALSE(pulsing("Pulse"));
        EXPECT_EQ(Preferences::GetInt(c.key), 1);
        EXPECT_FALSE(hub().Item(c.slot)); // no handler of a finished zone is left behind
    }
}

TEST_F(Zones, ABigBoxTellsOnlyThePullZoneAndTheZoneEnteredLastHoldsASharedSlot) {
    // Pull and Zone share one place, so a single entry starts both, each listening in its own
    // slot. ShootLev stands apart at 20 and listens in the same slot as Zone. It has no highlight
    // keys, so the zone is also run without any.
    Run(Zone("Pull", 10, "PullTutorial", kTwoPrompts) + "," +
        Zone("Zone", 10, "LevitateTutorial", kLevitate) + "," +
        Zone("ShootLev", 20, "ShootLevitatedTutorial",
             R"(, "promptGroup": "Grp", "promptGroup2": "Dbl", "events": "MsgDispatcher")"));
    w->Object("Pull").SetActive(true);
    Enter();
    ASSERT_TRUE(shown("Prompt"));
    ASSERT_TRUE(shown("First"));
    Lift(hub(), Zorvik::Messages::PulledCrate);
    EXPECT_TRUE(shown("Prompt2"));
    EXPECT_TRUE(shown("First"));
    w->Object("ShootLev").SetActive(true);
    Enter(20); // entered last: the levitate zone's handler is replaced
    ASSERT_TRUE(shown("Grp"));
    Lift(hub(), Zorvik::Messages::LevitatedObject);
    EXPECT_TRUE(shown("Dbl"));
    // The levitate prompt is still up because its handler was pushed out of the slot, and so its
    // key below stays unset.
    EXPECT_TRUE(shown("First"));
    EXPECT_EQ(Preferences::GetInt("LevitateTutorialCompleted"), 0);
}

TEST_F(Zones, AZoneThatGoesAwayLeavesNoHandlerInTheHub) {
    Run(Zone("Zone", 10, "LevitateTutorial", kLevitate));
    Enter();
    ASSERT_TRUE(hub().Item(Zorvik::Messages::LevitatedObject));
    platform::Destroy(&w->Object("Zone"));
    // The check waits a frame, since destruction is not relied on to be finished when Destroy
    // returns.
    w->Step(1);
    EXPECT_FALSE(hub().Item(Zorvik::Messages::LevitatedObject));
}

// --- the highlight and the timed hide ---------------------------------------------------------------------

TEST_F(Zones, TheHighlightSwingsAFifthOfItsSizeEachWayInTwoIntervalsAndStopsExactlyAtItsOrigin) {
    Run(R"({"name": "Target", "scale": [2, 2, 2]},
           {"name": "Pulser", "components": [{"type": "PulsateEffect", "tr": "Target"}]})");
    auto& p = w->Get<Zorvik::PulsateEffect>("Pulser");
    EXPECT_FALSE(p.enabled());
    Transform& t = w->Object("Target").transform();
    p.start();
    std::vector<float> xs;
    for (int f = 0; f < 30; ++f) {
        w->Step(1);
        xs.push_back(t.localScale().x);
    }
    // The target is 2 wide, so the swing runs from 1.8 to 2.2. That is 0.4 in 12 frames, and the
    // first frame gives about 1.833.
    EXPECT_NEAR(xs.front(), 1.8f + 0.4f / 12, 1e-3); // from 0.9 of its size, one frame in
    for (float x : xs) {
        EXPECT_GE(x, 1.8f - 1e-4f);
        EXPECT_LE(x, 2.2f + 1e-4f);
    }
    // 1.1 of its size after 0.4 s (12 frames), 0.9 again 0.4 s later (the turn takes a frame or two).
    size_t top = 0;
    while (top < xs.size() && xs[top] < 2.2f - 1e-3f)
        ++top;
    size_t bottom = top;
    while (bottom < xs.size() && xs[bottom] > 1.8f + 1e-3f)
        ++bottom;
    // The first sample is taken after one frame, so index plus one is the frame count: the top at
    // index 11 is frame 12.
    EXPECT_EQ(top + 1, 12u);
    EXPECT_GE(bottom + 1, 24u);
    EXPECT_LE(bottom + 1, 26u);
    // These frames leave the target part way through a swing, so stop has to restore the size and
    // cannot merely find it there.
    w->Step(5);
    p.stop();
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(p.enabled());
    // More frames show that nothing writes the scale once the highlight is off.
    w->Step(3);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
}

TEST_F(Zones, AHighlightWithoutAUsableIntervalStaysStillAtItsOwnSize) {
    for (const char* interval : {"0", "-1"}) {
        SCOPED_TRACE(interval);
        Run(std::string(R"({"name": "Target", "scale": [2, 2, 2]},
           {"name": "Pulser", "components": [{"type": "PulsateEffect", "tr": "Target", "interval": )") +
            interval + "}]}");
        // An interval of 0 or less is reported when the scene loads, before start is called.
        EXPECT_FALSE(w->Logs(platform::LogLevel::Error).empty());
        w->Get<Zorvik::PulsateEffect>("Pulser").start();
        w->Step(10);
        EXPECT_EQ(w->Object("Target").transform().localScale(), Vector3(2, 2, 2));
    }
}

TEST_F(Zones, ATimedDisableHidesItsObjectAfterItsDurationEachTimeItIsShown) {
    Run(R"({"name": "Note", "active": false, "components": [{"type": "TimedDisable", "duration": 0.5}]})");
    // The second round shows that the wait begins afresh on each showing. The object is still up
    // at 0.45 s and hidden by 0.55 s, either side of its 0.5 s.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w->Object("Note").SetActive(true);
        w->StepSeconds(0.45);
        EXPECT_TRUE(shown("Note"));
        w->StepSeconds(0.1);
        EXPECT_FALSE(shown("Note"));
    }
}

} // namespace
