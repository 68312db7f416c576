// The object model and the frame: creation, enable and start order, per-frame dispatch, activation,
// destruction, instantiation and scene loading.
#include <gtest/gtest.h>

#include "platform/Prelude.h"
#include "platform/testing/World.h"

using platform::testing::World;

namespace {

// The list is a function-local static, so it outlives every World and keeps entries from one test
// to the next until something clears it. Callbacks append in call order, so comparing the whole
// vector also checks the order between objects.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Records its own callbacks as "label.event" and counts its per-frame calls. The three flags turn
// OnUpdate into a trigger for activating, destroying or failing in the middle of a frame.
class Probe : public Behaviour {
public:
    std::string label;
    Ref<GameObject> target;
    Ref<Probe> peer;
    bool activateTargetInUpdate = false;
    bool destroySelfInUpdate = false;
    bool followPeer = false;
    // The counters are left out of FIELDS below, so Instantiate does not copy them and a clone
    // starts at 0.
    int updates = 0;
    int steps = 0;
    int lateUpdates = 0;

    void OnCreated() override { Journal().push_back(label + ".created"); }
    void OnEnabled() override { Journal().push_back(label + ".enabled"); }
    void OnDisabled() override { Journal().push_back(label + ".disabled"); }
    void OnStart() override { Journal().push_back(label + ".start"); }
    void OnStep() override {
        ++steps;
        // Time reads differently inside a step, so the values are stored here for the test to
        // compare after the frame.
        stepDelta = Time::deltaTime();
        stepTime = Time::time();
    }
    float stepDelta = 0, stepTime = 0, frameDelta = 0;
    void OnUpdate() override {
        // Counted and journalled before the lines that can throw, so a frame whose followPeer line
        // fails still adds one.
        ++updates;
        frameDelta = Time::deltaTime();
        // The frame number ends the entry, so Only(".update1") picks out the updates of the first
        // frame.
        Journal().push_back(label + ".update" + std::to_string(Time::frameCount()));
        if (activateTargetInUpdate && target) target->SetActive(true);
        // Destruction waits for the end of the frame, so the rest of this callback still runs on a
        // live object.
        if (destroySelfInUpdate) platform::Destroy(&gameObject());
        if (followPeer) peer->updates += 100; // throws when the peer is missing
    }
    void OnLateUpdate() override { ++lateUpdates; }
    void OnRemoved() override { Journal().push_back(label + ".removed"); }
};
// Only the names in FIELDS can be set from scene text and are copied by Instantiate. A key that is
// not listed, such as "lable", makes the load fail.
PLATFORM_REGISTER(Probe, platform::Behaviour,
                  FIELDS(label, target, peer, activateTargetInUpdate, destroySelfInUpdate, followPeer))

class EarlyProbe : public Probe {};
// The lower order puts this type before a plain Probe, even when its object comes later in the
// scene.
PLATFORM_REGISTER(EarlyProbe, Probe, ORDER(-10))

struct LifecycleTest : ::testing::Test {
    void SetUp() override { Journal().clear(); }
    // Returns the entries that end in suffix, in journal order. The length test comes first
    // because the sizes are unsigned and the subtraction would wrap for an entry shorter than the
    // suffix. The leading dot matters: ".update1" matches "a.update1" but not "a.update11".
    std::vector<std::string> Only(const std::string& suffix) {
        std::vector<std::string> out;
        for (auto& e : Journal())
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
};

// B is listed second but its EarlyProbe has order -10, so b leads in each phase. C is inactive and
// gets no callback at load; D's component is disabled, so it is created but not enabled.
TEST_F(LifecycleTest, CreationEnableAndStartFollowExecutionOrderThenCreationOrder) {
    World w(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
        {"name": "B", "components": [{"type": "EarlyProbe", "label": "b"}]},
        {"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]},
        {"name": "D", "components": [{"type": "Probe", "label": "d", "enabled": false}]}
    ]})");
    // All creation callbacks (inactive objects excepted) before any enable; nothing starts before a frame.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"b.created", "a.created", "d.created", "b.enabled", "a.enabled"}));
    // The first frame delivers the pending starts and then the updates, and the frame count reads
    // 1 during it.
    w.Step();
    EXPECT_EQ(Only(".start"), (std::vector<std::string>{"b.start", "a.start"}));
    EXPECT_EQ(Only(".update1"), (std::vector<std::string>{"b.update1", "a.update1"}));
    // The inactive object is created at its first activation; the disabled one starts when enabled.
    Journal().clear();
    // Activation and enabling call back at once, without waiting for a frame. C still needs its
    // created call here, while D had one at load and gets only enabled.
    w.Object("C").SetActive(true);
    w.Get<Probe>("D").SetEnabled(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.created", "c.enabled", "d.enabled"}));
    w.Step();
    EXPECT_EQ(Only(".start"), (std::vector<std::string>{"c.start", "d.start"}));
}

TEST_F(LifecycleTest, AnObjectActivatedDuringAnUpdateIsFirstUpdatedInTheNextFrame) {
    World w(R"({"objects": [
        {"name": "Switcher", "components": [{"type": "Probe", "label": "s", "target": "Late",
                                              "activateTargetInUpdate": true}]},
        {"name": "Late", "active": false, "components": [{"type": "Probe", "label": "late"}]}
    ]})");
    w.Step();
    // The component can be fetched although its object was inactive at load, and the reference
    // stays valid across the next frame.
    auto& late = w.Get<Probe>("Late");
    EXPECT_TRUE(w.Object("Late").activeInHierarchy());
    EXPECT_EQ(late.updates, 0);
    EXPECT_EQ(late.steps, 0);
    EXPECT_FALSE(late.hasStarted());
    w.Step();
    EXPECT_TRUE(late.hasStarted());
    EXPECT_EQ(late.updates, 1);
    // Frame 2 has one entry from each probe, "s.update2" and "late.update2".
    EXPECT_EQ(Only(".update2").size(), 2u);
}

TEST_F(LifecycleTest, StepsRunAtTheFixedStepFromTheAccumulator) {
    World w(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    w.Step(30); // one second of 1/30 s frames at 0.02 s steps
    auto& a = w.Get<Probe>("A");
    // 30 frames of 1/30 s make 1 s, and 1 s / 0.02 s = 50 steps. A frame holds 1.67 steps on
    // average, so the remainder has to carry over between frames.
    EXPECT_EQ(a.steps, 50);
    EXPECT_EQ(a.updates, 30);
    EXPECT_EQ(a.lateUpdates, 30);
    // Inside a step the frame time reads the fixed step and the clock the physics clock.
    EXPECT_FLOAT_EQ(a.stepDelta, 0.02f);
    // stepTime keeps the value read in the last step, the 50th: 50 * 0.02 = 1.0.
    EXPECT_FLOAT_EQ(a.stepTime, 1.0f);
    EXPECT_FLOAT_EQ(a.frameDelta, 1.f / 30.f);
    // The accumulator takes scaled time: triple speed, triple steps.
    Time::SetTimeScale(3.f);
    // 10 frames * 1/30 s * 3 = 1 s of scaled time, so 50 more steps bring the total to 100. The
    // frame delta is scaled as well: 3/30 = 0.1.
    w.Step(10);
    EXPECT_EQ(a.steps, 100);
    EXPECT_FLOAT_EQ(a.frameDelta, 0.1f);
}

TEST_F(LifecycleTest, DestroyInsideAnUpdateTakesEffectAtTheEndOfTheFrame) {
    World w(R"({"objects": [
        {"name": "Doomed", "components": [{"type": "Probe", "label": "doomed", "destroySelfInUpdate": true}],
         "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]},
        {"name": "Watcher", "components": [{"type": "Probe", "label": "w", "target": "Doomed"}]}
    ]})");
    // Held through Ref because both objects die during the step. A Ref turns false when its object
    // is gone, where a plain reference would dangle. The watcher survives, so a plain reference is
    // enough for it.
    Ref<GameObject> doomed = &w.Object("Doomed");
    Ref<Probe> child = &w.Get<Probe>("Doomed/Child");
    auto& watcher = w.Get<Probe>("Watcher");
    w.Step();
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(child);
    EXPECT_FALSE(watcher.target);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    // Children first, each disabled before removal; the later object still had its update that frame.
    EXPECT_EQ(Only(".removed"), (std::vector<std::string>{"child.removed", "doomed.removed"}));
    EXPECT_EQ(watcher.updates, 1);
    // Following a reference to a destroyed object throws instead of reading freed memory. The
    // target did resolve at load, so it is the destruction that emptied it.
    EXPECT_THROW((void)watcher.target->name, platform::MissingReference);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForTheFrameInWhichTheDelayEnds) {
    World w(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    Ref<GameObject> a = &w.Object("A");
    // At 1/30 s per frame the delay ends with the 15th frame, 15/30 = 0.5, so the object must
    // outlast 14 frames and be gone after one more.
    platform::Destroy(a.get(), 0.5f);
    w.Step(14); // 14/30 s < 0.5 s
    EXPECT_TRUE(a);
    w.Step();
    EXPECT_FALSE(a);
}

// "Broken" has followPeer set but names no peer, so its OnUpdate throws in each frame. The frame
// must contain the exception, log it and go on with the other callbacks and objects.
TEST_F(LifecycleTest, AMissingReferenceEndsOnlyItsOwnCallback) {
    World w(R"({"objects": [
        {"name": "Broken", "components": [{"type": "Probe", "label": "broken", "followPeer": true}]},
        {"name": "Fine", "components": [{"type": "Probe", "label": "fine"}]}
    ]})");
    w.Step(3);
    EXPECT_EQ(w.Get<Probe>("Broken").updates, 3);
    EXPECT_EQ(w.Get<Probe>("Fine").updates, 3);
    EXPECT_EQ(w.Get<Probe>("Broken").lateUpdates, 3); // later callbacks of the same component still run
    auto errors = w.Logs(platform::LogLevel::Error);
    // One error for each of the three frames. This is an ASSERT because the lines below index
    // errors[0].
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].message.find("Probe reference is missing"), std::string::npos);
    // The log entry names the object, the component type and the callback that failed.
    EXPECT_NE(errors[0].message.find("Broken.Probe, update"), std::string::npos);
}

TEST_F(LifecycleTest, InstantiateCopiesCurrentValuesAndRemapsInnerReferences) {
    World w(R"({"objects": [
        {"name": "Outside"},
        {"name": "Crow", "tag": "Enemy", "components": [
            {"type": "Probe", "label": "crow", "target": "Outside", "peer": "Crow/Wing"}],
         "children": [{"name": "Wing", "position": [1, 0, 0], "components": [
            {"type": "Probe", "label": "wing", "target": "Crow", "peer": "Crow"}]}]}
    ]})");
    auto& original = w.Get<Probe>("Crow");
    original.label = "crow2"; // current values are copied, not the scene's
    original.updates = 41;    // state that is no field is not
    // Drops the entries from loading the original, so the final comparison sees the clone's
    // callbacks alone.
    Journal().clear();
    GameObject* copy = platform::Instantiate(w.Object("Crow"), Vector3(10, 0, 0), Quaternion::identity());
    EXPECT_EQ(copy->name, "Crow(Clone)");
    EXPECT_EQ(copy->tag, "Enemy");
    Transform* wing = copy->transform().Find("Wing");
    ASSERT_NE(wing, nullptr); // descendants keep their names
    // The position passed in is the root's. Wing keeps its local offset of (1, 0, 0), which gives
    // 10 + 1 = 11.
    EXPECT_EQ(wing->position(), Vector3(11, 0, 0));
    auto* p = copy->GetComponent<Probe>();
    auto* wp = wing->gameObject().GetComponent<Probe>();
    EXPECT_EQ(p->label, "crow2");
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(p->target.get(), &w.Object("Outside")); // outer reference kept
    EXPECT_EQ(p->peer.get(), wp);                     // inner references point into the copy
    EXPECT_EQ(wp->target.get(), copy);
    EXPECT_EQ(wp->peer.get(), p);
    // Creation callbacks ran inside the call.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"crow2.created", "wing.created", "crow2.enabled", "wing.enabled"}));
}

TEST_F(LifecycleTest, FindUsesActiveObjectsAndSeesTagChangesAtOnce) {
    World w(R"({"objects": [
        {"name": "Hero", "tag": "Player"},
        {"name": "Dog", "tag": "Tuvo"},
        {"name": "Hidden", "active": false, "tag": "Player"},
        {"name": "Hero", "tag": "Untagged"}
    ]})");
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    // Two active objects are named "Hero"; Find must return the same one as the World lookup.
    EXPECT_EQ(GameObject::Find("Hero"), &w.Object("Hero"));
    EXPECT_EQ(GameObject::FindWithTag("Player"), &w.Object("Hero"));
    // The tag is a plain assignment with no notification, so a lookup must not rely on an index
    // built before it.
    w.Object("Hero").tag = "Tuvo";
    w.Object("Dog").tag = "Player";
    EXPECT_EQ(GameObject::FindWithTag("Player"), &w.Object("Dog"));
    // Dog has left "Tuvo" and the first Hero has joined it, so the count is one.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Tuvo").size(), 1u);
    w.Object("Hidden").SetActive(true);
    // Hidden carried the tag all along but counts only once it is active, which makes two together
    // with Dog.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
}

TEST_F(LifecycleTest, DeactivationPropagatesDownAndStopsAllCalls) {
    World w(R"({"objects": [{"name": "Root", "components": [{"type": "Probe", "label": "root"}],
        "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]}]}]})");
    w.Step();
    w.Object("Root").SetActive(false);
    EXPECT_FALSE(w.Object("Root/Kid").activeInHierarchy());
    // The child's own flag is untouched; only its effective state follows the parent, so
    // reactivating Root could bring it back.
    EXPECT_TRUE(w.Object("Root/Kid").activeSelf());
    w.Step(2);
    EXPECT_EQ(w.Get<Probe>("Root/Kid").updates, 1);
    // Disabling goes parent first, the reverse of removal, where children go first.
    EXPECT_EQ(Only(".disabled"), (std::vector<std::string>{"root.disabled", "kid.disabled"}));
}

// Of a size no other component has, so that its pool starts empty in this test.
class Bulky : public Behaviour {
public:
    // The initialiser matters below: a component built in reused memory must read as zeros again.
    unsigned char payload[1000] = {};
};
PLATFORM_REGISTER(Bulky, platform::Behaviour)

TEST_F(LifecycleTest, TheFirstComponentsOfASizeGetTheirOwnMemoryAndFreedOnesAreReused) {
    World w(R"({"objects": [{"name": "A"}]})");
    std::vector<Bulky*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(w.Object("A").AddComponent<Bulky>());
        // Each block is filled with its own number (1, 2, 3), so overlapping blocks would show up
        // as a wrong byte in an earlier one.
        std::fill(std::begin(made.back()->payload), std::end(made.back()->payload), i + 1);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        for (unsigned char b : made[i]->payload)
            ASSERT_EQ(b, i + 1) << "overlapping components";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(made[i]) % alignof(Bulky), 0u);
    }
    Ref<Bulky> gone = made[1];
    platform::Destroy(made[1]);
    // Destruction is deferred, so the component lives until this frame ends; only then can its
    // memory be reused.
    w.Step();
    EXPECT_FALSE(gone);
    // The destroyed component was filled with 2, so bytes left over from it would fail the zero
    // check.
    Bulky* again = w.Object("A").AddComponent<Bulky>();
    EXPECT_TRUE(
        std::all_of(std::begin(again->payload), std::end(again->payload), [](auto b) { return b == 0; }));
    // Three made, one destroyed, one added: three remain.
    EXPECT_EQ(w.Object("A").GetComponents<Bulky>().size(), 3u);
}

// The expected text is searched for inside the message, so the message may say more around it.
struct LoadErrorCase {
    const char* scene;
    const char* expected; // every part must appear in the message
};

TEST_F(LifecycleTest, SceneLoadErrorsNameTheFileThePathAndTheKeyAndLeaveNothing) {
    const LoadErrorCase cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})",
         "bad.json: A: components[0].type: unknown component type \"NoSuchThing\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "lable": "x"}]}]}]})",
         "bad.json: A/B: Probe.lable: unknown key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": 3}]}]})",
         "bad.json: A: Probe.label: expected text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Nowhere"}]}]})",
         "bad.json: A: Probe.target: no object at \"Nowhere\""},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe", "peer": "A"}]}]})",
         "bad.json: B: Probe.peer: \"A\" has no"},
        {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "bad.json: B: id: duplicate id"},
        {R"({"objects": [{"name": "A", "position": [1, "2", 3]}]})",
         "bad.json: A: position: expected [x, y, z]"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "bad.json: A: colour: unknown key"},
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "bad.json: line 2, column"},
        {R"({"objects": [{"name": "A", "layer": "Nope"}]})", "bad.json: A: layer: unknown layer"},
    };
    for (const auto& c : cases) {
        // Each case gets its own World, so nothing from one failed load can affect the next.
        World w;
        // Counted after the World exists, so objects it makes for itself are part of the baseline.
        size_t live = platform::Object::LiveCount();
        try {
            w.Load(c.scene, "bad.json");
            ADD_FAILURE() << "loaded: " << c.scene;
        } catch (const platform::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // A failed load must take back whatever it had already built. In the "A/B" case, for
        // example, the error lies in a nested object.
        EXPECT_EQ(platform::Object::LiveCount(), live) << c.scene;
        EXPECT_TRUE(w.engine().objects().empty());
        EXPECT_TRUE(Journal().empty()) << "a callback ran for " << c.scene;
    }
}

TEST_F(LifecycleTest, ReferencesResolveToPathsTemplatesAndComponentsOfTheFieldsType) {
    World w(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a", "target": "bullet", "peer": "B/C"}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}
    ], "templates": [{"name": "bullet", "components": [{"type": "Probe", "label": "t"}]}]})");
    auto& a = w.Get<Probe>("A");
    ASSERT_TRUE(a.target);
    EXPECT_TRUE(a.target->isTemplate());
    EXPECT_EQ(GameObject::Find("bullet"), nullptr); // templates are not in the world
    EXPECT_EQ(a.peer.get(), &w.Get<Probe>("B/C"));
    Journal().clear();
    // The template serves as the source of a clone, and the clone is an ordinary world object that
    // runs its callbacks with the template's label.
    GameObject* shot = platform::Instantiate(*a.target);
    EXPECT_EQ(shot->name, "bullet(Clone)");
    EXPECT_FALSE(shot->isTemplate());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"t.created", "t.enabled"}));
}

// A reference names a root of its file (scene objects before templates, each in file order), a path from
// the first such root that holds it, any object of the file by name (the first in file order), and only
// then an object already in the world.
TEST_F(LifecycleTest, AReferenceTakesTheFirstMatchInItsOrderOfPlaces) {
    // "W" is loaded beforehand and is absent from the file built below, so only the last place
    // searched can supply it.
    World w(R"({"objects": [{"name": "W", "components": [{"type": "Probe", "label": "in the world"}]}]})");
    // Objects share names on purpose; the label tells which of them a reference reached.
    auto probe = [](const char* name, const char* label) {
        return platform::Json{{"name", name}, {"components", {{{"type", "Probe"}, {"label", label}}}}};
    };
    // X is nested, a scene root and a template root, and the scene root wins. T shows a template
    // root beating a nested object. The first root R has no child C, so "R/C" has to go on to the
    // second R.
    const struct {
        const char* ref;
        const char* want; // the label on the object it names
    } rows[] = {{"X", "scene root X"},       {"T", "template root T"},  {"N", "first nested N"},
                {"R/C", "the second R's C"}, {"P/N", "first nested N"}, {"W", "in the world"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ref);
        platform::Json p = probe("P", "P"), q = probe("Q", "Q"), r2 = probe("R", "second R");
        // Json::array: a braced list of one value is that value itself to some compilers.
        p["children"] = platform::Json::array(
            {probe("X", "nested X"), probe("T", "nested T"), probe("N", "first nested N")});
        q["children"] = platform::Json::array({probe("N", "second nested N")});
        r2["children"] = platform::Json::array({probe("C", "the second R's C")});
        // The holder comes first in the file, so its reference points at objects that are listed
        // after it.
        platform::Json holder = {
            {"name", "Holder"},
            {"components", {{{"type", "Probe"}, {"label", "holder"}, {"target", row.ref}}}}};
        platform::Json doc = {
            {"objects", {holder, p, q, probe("X", "scene root X"), probe("R", "first R"), r2}},
            {"templates", {probe("X", "template root X"), probe("T", "template root T")}}};
        platform::Scene* s = w.engine().LoadSceneJson(doc, "refs.json");
        Probe* held = nullptr;
        // The World's first scene is still loaded, so the search is narrowed to the scene just
        // added.
        for (GameObject* g : w.engine().objects())
            if (g->scene() == s && g->name == "Holder") held = g->GetComponent<Probe>();
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(held->target);
        EXPECT_EQ(held->target->GetComponent<Probe>()->label, row.want);
        // Without unloading, objects of this row would still be in the world for the next one, and
        // "W" would no longer be the only object there.
        w.engine().UnloadScene(s);
    }
}

} // namespace
