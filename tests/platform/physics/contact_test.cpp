// Trigger and collision events: timing, rules, recipients, and pairs that leave silently.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Prelude.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

using platform::Collider;
using platform::Contact;
using platform::Rigidbody;
using platform::testing::World;

namespace {

// One callback as a recorder heard it: the listener's label, a short kind such as "tEnter" or
// "cStay", and the name of the object holding the other collider. The relative velocity is passed
// in only for "cEnter".
struct Entry {
    std::string who, kind, other;
    int step = 0, frame = 0;
    Vector3 relativeVelocity;
};

// One list shared by all recorders, in the order the callbacks ran. It outlives each World, so a
// test that builds several worlds clears it before each one.
std::vector<Entry>& Journal() {
    static std::vector<Entry> j;
    return j;
}

class Recorder : public Behaviour {
public:
    std::string label;
    void Note(const char* kind, const std::string& other, Vector3 rel = {}) {
        // The step number comes from the fixed time, 0.02 s a step. Rounding matters because the
        // quotient may fall just short of a whole number, and a plain cast would then give the
        // step before.
        Journal().push_back({label, kind, other, static_cast<int>(std::lround(Time::fixedTime() / 0.02)),
                             Time::frameCount(), rel});
    }
    void OnTriggerBegin(Collider& c) override { Note("tEnter", c.gameObject().name); }
    void OnTriggerHold(Collider& c) override { Note("tStay", c.gameObject().name); }
    void OnTriggerEnd(Collider& c) override { Note("tExit", c.gameObject().name); }
    void OnContactBegin(const Contact& c) override {
        Note("cEnter", c.collider->gameObject().name, c.relativeVelocity);
    }
    void OnContactHold(const Contact& c) override { Note("cStay", c.collider->gameObject().name); }
    void OnContactEnd(const Contact& c) override { Note("cExit", c.collider->gameObject().name); }
};
// Listing label as a field lets a scene set it, so that entries of several recorders can be told
// apart.
PLATFORM_REGISTER(Recorder, platform::Behaviour, FIELDS(label))

class Thrower : public Recorder {
public:
    // Records first and throws afterwards, so the journal shows each call that was made, including
    // those that ended in an exception.
    void OnTriggerHold(Collider& c) override {
        Recorder::OnTriggerHold(c);
        throw std::runtime_error("boom");
    }
};
PLATFORM_REGISTER(Thrower, Recorder)

std::vector<Entry> Of(const std::string& who, const std::string& kind) {
    // Returns copies, so a result stays valid when the journal grows or is cleared later.
    std::vector<Entry> out;
    for (auto& e : Journal())
        if (e.who == who && e.kind == kind) out.push_back(e);
    return out;
}

std::string Scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + objects + "]}";
}

struct ContactTest : ::testing::Test {
    // Drops what earlier tests left in the shared journal.
    void SetUp() override { Journal().clear(); }
};

TEST_F(ContactTest, ASpherePassingThroughATriggerGetsEnterStayAndExitAtTheRightSteps) {
    // Trigger half extent 1 at the origin; sphere radius 0.5 from x = -3 at 2 m/s: they overlap for x in
    // (-1.5, 1.5). Contacts of a step come from the pose before it moves, so the step k sees x(k-1).
    struct Row {
        const char* body; // the sphere's body
        // Pasted straight after the zone's recorder, so a non-empty value has to begin with its
        // own comma.
        const char* zone; // components of the zone besides its box
        // Rows that leave the shape out get the sphere. The capsule row reaches just as far along
        // x, 0.5 either way, so the same step numbers hold for it.
        const char* shape = R"({"type": "SphereCollider", "radius": 0.5})";
    };
    const Row rows[] = {
        {R"({"type": "Rigidbody", "useGravity": false, "velocity": [2, 0, 0]})", ""},
        // A capsule along x, as long as the ball (a general convex test): Bullet would keep its deepest old
        // point and report the exit late.
        {R"({"type": "Rigidbody", "useGravity": false, "velocity": [2, 0, 0]})", "",
         R"({"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 0})"},
        // The same with the zone on a kinematic body.
        {R"({"type": "Rigidbody", "useGravity": false, "velocity": [2, 0, 0]})",
         R"(, {"type": "Rigidbody", "isKinematic": true})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        Journal().clear();
        World w(
            Scene(std::string(R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true,
            "size": [2, 2, 2]}, {"type": "Recorder", "label": "zone"})") +
                  row.zone + R"(]},
            {"name": "Ball", "position": [-3, 0, 0], "components": [)" +
                  row.shape + ", " + row.body + R"(, {"type": "Recorder", "label": "ball"}]})"));
        // Four seconds are 200 steps of 0.04 m, which take the ball from x = -3 to x = 5, well
        // past the zone.
        w.StepSeconds(4.0);
        for (const char* who : {"ball", "zone"}) {
            SCOPED_TRACE(who);
            auto enter = Of(who, "tEnter"), stay = Of(who, "tStay"), exit = Of(who, "tExit");
            ASSERT_EQ(enter.size(), 1u);
            ASSERT_EQ(exit.size(), 1u);
            // The step before saw x(37) = -1.52, still outside.
            EXPECT_EQ(enter[0].step, 39);  // x(38) = -1.48
            EXPECT_EQ(enter[0].frame, 24); // frames of 1/30 s: 40 steps done by frame 24
            EXPECT_EQ(exit[0].step, 114);  // x(113) = 1.52 is outside
            // 68 frames hold 113 steps, so step 114 falls in the 69th.
            EXPECT_EQ(exit[0].frame, 69);
            // The enter and exit steps carry no stay of their own: stays run from step 40 to step
            // 113, which is 74 of them.
            EXPECT_EQ(stay.size(), 114u - 39u - 1u);
            EXPECT_EQ(stay.front().step, 40);
            EXPECT_EQ(enter[0].other, std::string(who) == "ball" ? "Zone" : "Ball");
        }
        EXPECT_TRUE(Of("ball", "cEnter").empty());
    }
}

// The rows pin down two rules. A pair with a trigger reports when at least one side has a body,
// even a kinematic one. A solid pair reports only when a body in it is dynamic, so kinematic
// against static stays silent.
TEST_F(ContactTest, PairRulesDecideWhatReports) {
    struct Row {
        const char* name;
        const char* a;       // components of A (at the origin)
        const char* b;       // components of B (overlapping A)
        const char* expectA; // event kinds A gets, in order of first appearance
    };
    const Row rows[] = {
        {"trigger against trigger with one body",
         R"({"type": "SphereCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true})",
         R"({"type": "BoxCollider", "isTrigger": true})", "tEnter tStay"},
        {"trigger against trigger, no body", R"({"type": "SphereCollider", "isTrigger": true})",
         R"({"type": "BoxCollider", "isTrigger": true})", ""},
        {"static against static", R"({"type": "SphereCollider"})", R"({"type": "BoxCollider"})", ""},
        {"kinematic against static",
         R"({"type": "SphereCollider"}, {"type": "Rigidbody", "isKinematic": true})",
         R"({"type": "BoxCollider"})", ""},
        {"dynamic against static",
         R"({"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false, "constraints": 126})",
         R"({"type": "BoxCollider"})", "cEnter cStay"},
        {"kinematic against a static trigger",
         R"({"type": "SphereCollider"}, {"type": "Rigidbody", "isKinematic": true})",
         R"({"type": "BoxCollider", "isTrigger": true})", "tEnter tStay"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal().clear();
        World w(Scene(std::string(R"({"name": "A", "components": [)") + row.a +
                      R"(, {"type": "Recorder", "label": "A"}]},
            {"name": "B", "position": [0.8, 0, 0], "components": [)" +
                      row.b + R"(, {"type": "Recorder", "label": "B"}]})"));
        // Step counts frames, not physics steps. Three frames hold several steps, enough for an
        // enter and at least one stay.
        w.Step(3);
        std::string kinds;
        // Keeps the first appearance of each kind. The substring search is enough because no
        // kind's name is contained in another's.
        for (auto& e : Journal())
            if (e.who == "A" && kinds.find(e.kind) == std::string::npos)
                kinds += (kinds.empty() ? "" : " ") + e.kind;
        EXPECT_EQ(kinds, row.expectA);
        // Both sides hear of the same pairs.
        EXPECT_EQ(Of("A", "tStay").size() + Of("A", "cStay").size(),
                  Of("B", "tStay").size() + Of("B", "cStay").size());
    }
}

TEST_F(ContactTest, AChildCollidersEventsReachTheBodysObjectAndDisabledBehavioursToo) {
    // The grab box spans x = 1 to 2 and the crate 1.3 to 2.3, so they overlap from the start. The
    // only body is on the hero, the grab box's parent, and the hero's recorder is disabled.
    World w(Scene(R"({"name": "Hero", "components": [{"type": "CapsuleCollider"},
            {"type": "Rigidbody", "isKinematic": true}, {"type": "Recorder", "label": "hero", "enabled": false}],
         "children": [{"name": "GrabBox", "position": [1.5, 0, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true}, {"type": "Recorder", "label": "grab"}]}]},
        {"name": "Crate", "position": [1.8, 0, 0], "components": [{"type": "BoxCollider"},
            {"type": "Recorder", "label": "crate"}]})"));
    w.Step(2);
    // The hero hears of the crate through its child's collider, although its own recorder is
    // switched off.
    auto heroStays = Of("hero", "tStay");
    ASSERT_FALSE(heroStays.empty());
    EXPECT_EQ(heroStays[0].other, "Crate");
    EXPECT_FALSE(Of("grab", "tEnter").empty());
    ASSERT_FALSE(Of("crate", "tEnter").empty());
    // The other side is told of the child object that holds the collider, not of the object with
    // the body.
    EXPECT_EQ(Of("crate", "tEnter")[0].other, "GrabBox");
    // The hero's own capsule is no trigger partner of its grab box.
    for (auto& e : Journal())
        EXPECT_NE(e.other, "Hero") << e.who << " " << e.kind;
}

// Behaviours added to and removed from an object in contact are told from the next step on, also when a
// removal and an addition between the same two steps leave the object with as many components.
TEST_F(ContactTest, ReceiversAddedAndRemovedWhileTouchingAreToldFromTheNextStep) {
    // The ball sits inside the zone throughout, so a recorder added later can only hear stays. The
    // ConstantForce is a filler whose only use here is to change the zone's number of components.
    World w(Scene(
        R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
            {"type": "Recorder", "label": "zone"}, {"type": "ConstantForce"}]},
        {"name": "Ball", "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "isKinematic": true}]})"));
    GameObject& zone = w.Object("Zone");
    auto add = [&](const char* label) {
        auto* r = zone.AddComponent<Recorder>();
        r->label = label;
        return r;
    };
    // Number of the latest physics step, by the same formula the recorder uses, so that the two
    // can be compared.
    auto step = [] { return static_cast<int>(std::lround(Time::fixedTime() / 0.02)); };
    // The steps in which `label` was told of a stay.
    auto stays = [](const std::string& label) {
        std::vector<int> out;
        for (const Entry& e : Of(label, "tStay"))
            out.push_back(e.step);
        return out;
    };
    auto range = [](int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    };
    w.Step(2);
    // The two frames so far hold three steps, and the first of them brings the enter. The first
    // stay is read from the journal and starts the unbroken range checked at the end.
    const int first = stays("zone").front();
    const int added = step();
    Recorder* late = add("late");
    w.Step(1);
    // Destruction waits for the end of the frame, so the pointer must not be used after the next
    // Step.
    platform::Destroy(late);
    w.Step(1); // told in this frame; gone at its end
    const int removed = step();
    // Brings the count back to what it was with the removed recorder. A receiver list refreshed
    // only when the count changes would miss the swap and keep the old recorder.
    zone.AddComponent<platform::ConstantForce>(); // as many components as while it was there
    // A recorder elsewhere, likely where the removed one was.
    GameObject::Create("Far", nullptr)->AddComponent<Recorder>()->label = "far";
    w.Step(1);
    platform::Destroy(zone.GetComponent<platform::ConstantForce>());
    w.Step(1);
    const int swapped = step();
    // Replaces the ConstantForce removed a frame earlier, so again the count alone does not show
    // that the receivers changed.
    add("swap"); // as many again
    w.Step(2);
    // Added after step 3 and gone after step 6, it hears exactly steps 4, 5 and 6, the last of
    // them in the frame in which it was destroyed.
    EXPECT_EQ(stays("late"), range(added + 1, removed));
    EXPECT_EQ(stays("swap"), range(swapped + 1, step()));
    EXPECT_EQ(stays("zone"), range(first, step()));
    // The far recorder touches nothing. An entry here would mean that a pointer to the removed
    // recorder was still in use.
    EXPECT_TRUE(stays("far").empty());
}

TEST_F(ContactTest, StaysGoOnWhileAsleepAndCollisionEnterCarriesThePreSolveVelocity) {
    World w(Scene(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider",
            "size": [20, 1, 20]}, {"type": "Recorder", "label": "ground"}]},
        {"name": "Zone", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
            "size": [4, 2, 4]}, {"type": "Recorder", "label": "zone"}]},
        {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "constraints": 112}, {"type": "Recorder", "label": "crate"}]})"));
    // The crate lands after about 0.7 s, and the rest of the time lets it come to rest and fall
    // asleep.
    w.StepSeconds(6.0);
    ASSERT_TRUE(w.Get<Rigidbody>("Crate").IsSleeping());
    auto enter = Of("crate", "cEnter");
    // A single enter also shows that the crate did not leave the ground again after landing.
    ASSERT_EQ(enter.size(), 1u);
    // Fell 2.5 m: sqrt(2 g h) = 7.0 m/s, plus up to two steps of gravity before the contact is seen, taken
    // before the solver stopped it (after it, it would read about 0).
    const float impact = -std::sqrt(2 * 9.81f * 2.5f);
    // With these numbers the speed must lie between about -7.40 and -6.99. It is negative because
    // the crate, whose side this is, moves down.
    EXPECT_LT(enter[0].relativeVelocity.y, impact + 0.01f);
    EXPECT_GT(enter[0].relativeVelocity.y, impact - 2 * 9.81f * 0.02f);
    size_t groundStays = Of("crate", "cStay").size(), zoneStays = Of("zone", "tStay").size();
    // Thirty frames of 1/30 s are one second, which is 50 steps of 0.02 s.
    w.Step(30); // 50 steps asleep
    EXPECT_EQ(Of("crate", "cStay").size(), groundStays + 50);
    // The zone's underside also touches the ground's top at y = 0, but neither has a body, so
    // these stays are the crate's alone.
    EXPECT_EQ(Of("zone", "tStay").size(), zoneStays + 50);
    EXPECT_TRUE(Of("crate", "cExit").empty());
    EXPECT_TRUE(w.Get<Rigidbody>("Crate").IsSleeping());
}

// A collider that is switched off or destroyed takes its pairs with it, and neither side hears an
// exit. The pair is forgotten, so a collider that comes back inside the zone enters anew.
TEST_F(ContactTest, ADisabledDeactivatedOrDestroyedColliderLeavesWithoutAnExit) {
    struct Row {
        const char* name;
        std::function<void(World&)> act;
        // False for the destroyed zone, which cannot be brought back.
        bool reenterAfterRestore;
    };
    const Row rows[] = {
        {"disable", [](World& w) { w.Get<platform::SphereCollider>("Ball").SetEnabled(false); }, true},
        {"deactivate", [](World& w) { w.Object("Ball").SetActive(false); }, true},
        {"destroy the zone", [](World& w) { platform::Destroy(&w.Object("Zone")); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal().clear();
        World w(Scene(
            R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                {"type": "Recorder", "label": "zone"}]},
            {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.5},
                {"type": "Rigidbody", "useGravity": false}, {"type": "Recorder", "label": "ball"}]})"));
        w.Step(3);
        ASSERT_EQ(Of("ball", "tEnter").size(), 1u);
        row.act(w);
        // Several steps pass, so an exit that merely came late would show up here too.
        w.Step(5);
        EXPECT_TRUE(Of("ball", "tExit").empty());
        EXPECT_TRUE(Of("zone", "tExit").empty());
        if (row.reenterAfterRestore) {
            // Both calls run for both rows, because one row switched off the object and the other
            // only its collider.
            w.Object("Ball").SetActive(true);
            w.Get<platform::SphereCollider>("Ball").SetEnabled(true);
            w.Step(1);
            EXPECT_EQ(Of("ball", "tEnter").size(), 2u) << "re-enabled while overlapping: enter again";
        }
    }
}

// The world compares states at the steps. Off and on again between two of them leaves no trace,
// whereas the test above lets steps run while the collider is off.
TEST_F(ContactTest, DisabledAndReenabledBetweenStepsChangesNothing) {
    World w(Scene(
        R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.5},
            {"type": "Rigidbody", "useGravity": false}, {"type": "Recorder", "label": "ball"}]})"));
    w.Step(2);
    auto& c = w.Get<platform::SphereCollider>("Ball");
    c.SetEnabled(false);
    c.SetEnabled(true);
    w.Step(2);
    // A second enter would mean that switching the collider had thrown the pair away.
    EXPECT_EQ(Of("ball", "tEnter").size(), 1u);
    EXPECT_TRUE(Of("ball", "tExit").empty());
}

// The kind of a contact depends on the flags at the step. A flip while the pair still overlaps
// must close the old kind with its exit before it opens the new one, in the same step and for both
// sides.
TEST_F(ContactTest, ATriggerFlagFlippedOnATouchingPairEndsOneKindOfContactAndBeginsTheOther) {
    struct Row {
        const char* name;
        const char* fixed;   // components of "Fixed", a static box at the origin
        const char* body;    // components of "Body", a body overlapping it
        const char* flipped; // which of the two changes its flag
        const char* before;  // the stay heard before the flip
        const char* after;   // what both sides hear in the first step after it
    };
    const Row rows[] = {
        {"a solid floor becomes a trigger", R"({"type": "BoxCollider", "size": [4, 1, 4]})",
         R"({"type": "BoxCollider"}, {"type": "Rigidbody", "constraints": 126})", "Fixed", "cStay",
         "cExit tEnter"},
        {"a resting body's box becomes a trigger", R"({"type": "BoxCollider", "size": [4, 1, 4]})",
         R"({"type": "BoxCollider"}, {"type": "Rigidbody", "constraints": 126})", "Body", "cStay",
         "cExit tEnter"},
        {"a trigger zone becomes solid", R"({"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]})",
         R"({"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false})", "Fixed", "tStay",
         "tExit cEnter"},
        {"a body's trigger becomes solid", R"({"type": "BoxCollider", "size": [4, 1, 4]})",
         R"({"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "useGravity": false})", "Body",
         "tStay", "tExit cEnter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Journal().clear();
        // The fixed box's top is at y = 0 and the body's underside at 0.45 - 0.5 = -0.05, so the
        // two overlap by 0.05 from the start.
        World w(Scene(std::string(R"({"name": "Fixed", "position": [0, -0.5, 0], "components": [)") +
                      row.fixed +
                      R"(, {"type": "Recorder", "label": "Fixed"}]},
            {"name": "Body", "position": [0, 0.45, 0], "components": [)" +
                      row.body + R"(, {"type": "Recorder", "label": "Body"}]})"));
        w.Step(3);
        ASSERT_FALSE(Of("Body", row.before).empty());
        // Empties the journal so that its first entry comes from the first step after the flip.
        Journal().clear();
        // A reference to the field itself, so the line below changes the collider and not a copy.
        auto& flag = w.Get<platform::BoxCollider>(row.flipped).isTrigger;
        flag = !flag;
        w.Step(1);
        for (const char* who : {"Fixed", "Body"}) {
            SCOPED_TRACE(who);
            std::string heard;
            // One frame can run two steps, and the second would add stays of the new kind; only
            // the first step's entries count. An empty journal is no problem here, as the loop
            // body, and with it front(), is then not reached.
            for (auto& e : Journal())
                if (e.who == who && e.step == Journal().front().step)
                    heard += (heard.empty() ? "" : " ") + e.kind;
            EXPECT_EQ(heard, row.after);
        }
    }
}

TEST_F(ContactTest, AThrowingCallbackEndsOnlyThatCall) {
    // The thrower and a plain recorder share the zone, so an exception in one could cost the other
    // its call, or cost the ball's side its own.
    World w(Scene(
        R"({"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "Thrower", "label": "zone"}, {"type": "Recorder", "label": "zone2"}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.5},
            {"type": "Rigidbody", "useGravity": false}, {"type": "Recorder", "label": "ball"}]})"));
    w.Step(3);
    // Equal counts show two things: the other receivers were still called, and the thrower itself
    // went on being called in later steps after it had thrown.
    EXPECT_EQ(Of("zone", "tStay").size(), Of("zone2", "tStay").size());
    EXPECT_EQ(Of("zone", "tStay").size(), Of("ball", "tStay").size());
    EXPECT_TRUE(w.Logged("boom", platform::LogLevel::Error));
    // The log carries the exception's text and also names the callback it came from.
    EXPECT_TRUE(w.Logged("trigger stay", platform::LogLevel::Error));
}

} // namespace
