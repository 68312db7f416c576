// Timed routines: when steps run, how waits end, and how stops and deactivation end them.
#include <gtest/gtest.h>

#include "platform/Prelude.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/World.h"

using platform::testing::World;

namespace {

// One journal entry of a routine step. afterUpdate tells whether the owner's OnUpdate had already
// run in that same frame, which shows where in the frame the step ran.
struct Mark {
    std::string what;
    int frame;
    bool afterUpdate;
};

// Its routines write a Mark at each step, and the tests compare the marks with the order and
// frames they expect. Steps that must not be reached write "unreachable", so a wrong resumption
// shows up in the list.
class Sequencer : public Behaviour {
public:
    float wait = 1.f;
    std::vector<Mark> marks;
    bool updatedThisFrame = false;
    // Starts at -1 so that no frame, not even frame 0, counts as updated before the first
    // OnUpdate.
    int lastUpdateFrame = -1;
    // Left empty on purpose by the failure tests: using it then throws, which is how a routine
    // step is made to fail.
    Ref<GameObject> victim;

    void OnUpdate() override { lastUpdateFrame = Time::frameCount(); }
    void Note(const std::string& what) {
        marks.push_back({what, Time::frameCount(), lastUpdateFrame == Time::frameCount()});
    }

    Routine Timed() {
        Note("begin");
        co_await WaitSeconds(wait);
        Note("end");
    }
    Routine OneFrame() {
        Note("begin");
        co_await NextFrame();
        Note("next");
    }
    // Never ends by itself. It ticks once in the start call and once in each frame after, so n
    // frames give n + 1 ticks; a missing or extra tick shows whether it was still running.
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }
    Routine Inner() {
        Note("inner begin");
        co_await WaitSeconds(0.1);
        Note("inner end");
    }
    Routine Outer() {
        Note("outer begin");
        co_await Inner();
        Note("outer end");
    }
    Routine DestroyAfterAFrame() {
        co_await NextFrame();
        // The mark after this call shows that the routine goes on past the request; the victim
        // goes later in the frame.
        platform::Destroy(victim.get());
        Note("destroyed");
    }
    // Must be set before FailingWait starts, as calling an empty std::function throws an error of
    // its own.
    std::function<bool()> failWhen;
    Routine FailingWait() {
        Note("waiting");
        // The condition never returns true, so the only way out of this wait is the exception.
        co_await WaitUntil([this] {
            if (failWhen()) (void)victim->name; // missing: the condition throws
            return false;
        });
        Note("unreachable");
    }
    // Its condition stops the routine it belongs to (by its handle or by its name), then holds.
    std::function<bool()> stopWhen;
    bool stopByName = false;
    // Assigned from the result of StartRoutine, which returns only after the first step has run.
    // stopWhen must therefore not hold before that, or the stop would use an empty handle.
    platform::RoutineHandle self;
    Routine StopsItselfInItsWait() {
        Note("waiting");
        co_await WaitUntil([this] {
            if (!stopWhen()) return false;
            if (stopByName)
                StopRoutine("SelfStopping");
            else
                StopRoutine(self);
            // Holding after the stop is the point: if the stop were forgotten once the condition
            // holds, the routine would go on to "unreachable".
            return true;
        });
        Note("unreachable");
    }
    Routine Failing() {
        // Waits a frame first, so the failure happens while the frame runs its routines and not
        // inside the start call.
        co_await NextFrame();
        Note("before");
        (void)victim->name; // missing: ends this routine only
        Note("unreachable");
    }
};
// Forever is listed here so that a test can start it by name alone. Routines outside the list can
// still be given a name when started, as "Waiting" and "SelfStopping" are.
PLATFORM_REGISTER(Sequencer, platform::Behaviour, FIELDS(wait, victim), ROUTINES(Forever, Timed))

const char* kScene = R"({"objects": [{"name": "S", "components": [{"type": "Sequencer"}]},
                                      {"name": "Other"}]})";

// Drops frames and update flags where a test cares only about which steps ran and in what order.
std::vector<std::string> Whats(const std::vector<Mark>& m) {
    std::vector<std::string> out;
    for (auto& x : m)
        out.push_back(x.what);
    return out;
}

TEST(Routine, TheFirstStepRunsInsideTheStartCall) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    s.StartRoutine(s.Timed());
    ASSERT_EQ(s.marks.size(), 1u);
    EXPECT_EQ(s.marks[0].what, "begin");
    // The world has not been stepped, so the mark can only come from the start call itself.
    EXPECT_EQ(s.marks[0].frame, 0);
}

TEST(Routine, AOneSecondWaitEndsInTheFirstFrameAtOrAfterOneSecondAfterItsUpdate) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    w.Step(5);
    s.StartRoutine(s.Timed()); // at game time 5/30
    // Brings the world to frame 34, where 29/30 of a second has passed: one frame short of the
    // wait.
    w.Step(29);
    EXPECT_EQ(s.marks.size(), 1u);
    w.Step();
    ASSERT_EQ(s.marks.size(), 2u);
    // Frame 35 is 30 frames after the start in frame 5, exactly one second at 30 frames a second.
    EXPECT_EQ(s.marks[1].frame, 35);
    EXPECT_TRUE(s.marks[1].afterUpdate);
}

TEST(Routine, WaitsStretchWithTheTimeScale) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    Time::SetTimeScale(0.00001f);
    s.StartRoutine(s.Timed());
    // 300 frames are 10 real seconds but only 0.0001 seconds of game time at this scale, far short
    // of the wait of 1.
    w.Step(300);
    EXPECT_EQ(s.marks.size(), 1u);
    Time::SetTimeScale(1.f);
    // Thirty frames at normal scale add a full second to the 0.0001 already gathered, so the wait
    // ends here.
    w.Step(30);
    EXPECT_EQ(s.marks.size(), 2u);
}

TEST(Routine, AOneFrameWaitBegunInAFrameEndsInTheNext) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    w.Step(2);
    s.StartRoutine(s.OneFrame());
    w.Step();
    ASSERT_EQ(s.marks.size(), 2u);
    EXPECT_EQ(s.marks[1].frame, 3);
    // A tiny wait also takes a frame: it never ends in the frame it began.
    s.wait = 0.00001f;
    s.marks.clear();
    s.StartRoutine(s.Timed());
    EXPECT_EQ(s.marks.size(), 1u);
    w.Step();
    EXPECT_EQ(s.marks.size(), 2u);
}

TEST(Routine, AwaitingARoutineRunsItAndGoesOnWhenItEnds) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    s.StartRoutine(s.Outer());
    // Both marks are there before any frame: awaiting Inner runs its first step at once, inside
    // the start call of Outer.
    EXPECT_EQ(Whats(s.marks), (std::vector<std::string>{"outer begin", "inner begin"}));
    w.Step(3); // 0.1 s
    EXPECT_EQ(Whats(s.marks),
              (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
    // Outer goes on in the very frame in which Inner ends, without losing one.
    EXPECT_EQ(s.marks[2].frame, s.marks[3].frame);
}

TEST(Routine, StartingByNameAddsAnInstanceAndStoppingByNameStopsThemAll) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    s.StartRoutine("Forever");
    s.StartRoutine("Forever");
    // A routine under no shared name, to show that the stop by name leaves it alone.
    auto other = s.StartRoutine(s.OneFrame());
    EXPECT_EQ(s.RunningCount("Forever"), 2);
    s.StopRoutine("Forever");
    EXPECT_EQ(s.RunningCount("Forever"), 0);
    EXPECT_TRUE(s.IsRunning(other));
    s.marks.clear();
    w.Step(3);
    // Only the second step of OneFrame remains; a "tick" would mean that an instance of Forever
    // had survived.
    EXPECT_EQ(Whats(s.marks), (std::vector<std::string>{"next"}));
}

TEST(Routine, RoutinesSurviveADisabledBehaviourAndEndOnDeactivation) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    auto h = s.StartRoutine(s.Forever());
    s.SetEnabled(false);
    w.Step(2);
    // One tick from the start call and one from each of the two frames, though the behaviour was
    // disabled.
    EXPECT_EQ(s.marks.size(), 3u);
    EXPECT_TRUE(s.IsRunning(h));
    s.gameObject().SetActive(false);
    // Deactivation ends the routine at once, before another frame runs.
    EXPECT_FALSE(s.IsRunning(h));
    s.gameObject().SetActive(true);
    w.Step(2);
    EXPECT_EQ(s.marks.size(), 3u); // ended for good
}

TEST(Routine, DestroyInsideARoutineTakesEffectAtTheEndOfTheFrame) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    s.victim = &w.Object("Other");
    s.StartRoutine(s.DestroyAfterAFrame());
    // Within this one frame the routine resumes, asks for the removal and writes its mark, and
    // then the object goes.
    w.Step();
    EXPECT_FALSE(s.victim);
    EXPECT_EQ(Whats(s.marks), (std::vector<std::string>{"destroyed"}));
}

TEST(Routine, AFailingStepEndsOnlyThatRoutine) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    s.StartRoutine(s.Failing());
    s.StartRoutine(s.Forever());
    w.Step(3);
    // The first tick comes from Forever's start call, before Failing has marked anything. In the
    // next frame Failing resumes first, as it was started first, and throws after "before";
    // Forever still ticks in that frame and the two after.
    EXPECT_EQ(Whats(s.marks), (std::vector<std::string>{"tick", "before", "tick", "tick", "tick"}));
    ASSERT_EQ(w.Logs(platform::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(w.Logged("GameObject reference is missing"));
}

TEST(Routine, AWaitConditionThatThrowsEndsOnlyItsRoutineWithALoggedError) {
    // The condition is tested in each frame's routine pass and again when a scene operation completes at
    // the end of a frame.
    for (const bool onCompletion : {false, true}) {
        SCOPED_TRACE(onCompletion ? "an operation completes" : "the frame's routine pass");
        World w(kScene);
        auto& s = w.Get<Sequencer>("S");
        w.Step();
        platform::SceneOperation op;
        // The current frame is 1, so the condition throws in frame 3, the second of the three
        // stepped. Frame 4 then shows that Forever goes on.
        const int failFrame = w.frame() + 2;
        if (onCompletion)
            s.failWhen = [&op] { return op.isDone(); };
        else
            s.failWhen = [failFrame] { return Time::frameCount() >= failFrame; };
        auto waiting = s.StartRoutine("Waiting", s.FailingWait());
        s.StartRoutine(s.Forever());
        if (onCompletion) op = platform::SceneManager::UnloadSceneAsync(9); // completes at a frame's end
        w.Step(3);
        EXPECT_FALSE(s.IsRunning(waiting));
        EXPECT_EQ(Whats(s.marks), (std::vector<std::string>{"waiting", "tick", "tick", "tick", "tick"}));
        const auto errors = w.Logs(platform::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].message.find("GameObject reference is missing"), std::string::npos);
        // The log has to name the routine by the name passed to StartRoutine.
        EXPECT_NE(errors[0].message.find("routine Waiting)"), std::string::npos) << errors[0].message;
    }
}

TEST(Routine, AWaitConditionThatStopsItsOwnRoutineEndsItThoughItHolds) {
    // Four runs: each place where the condition is tested, combined with each way of stopping.
    for (const bool onCompletion : {false, true})
        for (const bool byName : {false, true}) {
            SCOPED_TRACE(std::string(onCompletion ? "an operation completes" : "the frame's routine pass") +
                         (byName ? ", stopped by name" : ", stopped by handle"));
            World w(kScene);
            auto& s = w.Get<Sequencer>("S");
            w.Step();
            platform::SceneOperation op;
            const int stopFrame = w.frame() + 2;
            if (onCompletion)
                s.stopWhen = [&op] { return op.isDone(); };
            else
                s.stopWhen = [stopFrame] { return Time::frameCount() >= stopFrame; };
            s.stopByName = byName;
            s.self = s.StartRoutine("SelfStopping", s.StopsItselfInItsWait());
            s.StartRoutine(s.Forever());
            if (onCompletion) op = platform::SceneManager::UnloadSceneAsync(9); // completes at a frame's end
            w.Step(3);
            EXPECT_FALSE(s.IsRunning(s.self));
            EXPECT_EQ(s.RunningCount("SelfStopping"), 0);
            // Four ticks, one at the start and one for each frame, show that the stop did not
            // disturb the other routine.
            EXPECT_EQ(Whats(s.marks), (std::vector<std::string>{"waiting", "tick", "tick", "tick", "tick"}));
            EXPECT_TRUE(w.Logs(platform::LogLevel::Warning).empty());
        }
}

TEST(Routine, DestroyingTheOwnerEndsItsRoutines) {
    World w(kScene);
    auto& s = w.Get<Sequencer>("S");
    // Taken before the removal, since s itself refers to a freed object once the world has
    // stepped.
    Ref<Sequencer> ref = &s;
    s.StartRoutine(s.Forever());
    platform::Destroy(&s.gameObject());
    // The owner goes in the first of these frames; the other two would show a routine still being
    // resumed after it.
    w.Step(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w.Logs(platform::LogLevel::Warning).empty());
}

} // namespace
