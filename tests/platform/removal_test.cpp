// End-of-frame removal when callbacks change what is being walked: removals of both kinds queued
// together, components added while an object goes, objects made or moved by removal callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/Prelude.h"
#include "platform/testing/World.h"

using platform::testing::World;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

class RemovalMark : public Behaviour {
public:
    std::string label;
    void OnCreated() override { Journal().push_back(label + ".created"); }
    void OnDisabled() override { Journal().push_back(label + ".disabled"); }
    void OnRemoved() override { Journal().push_back(label + ".removed"); }
};
PLATFORM_REGISTER(RemovalMark, platform::Behaviour, FIELDS(label))

// What a callback adds: any call it receives is a fault when its object is on the way out.
class LateAddition : public RemovalMark {
public:
    LateAddition() { label = "added"; }
};
PLATFORM_REGISTER(LateAddition, RemovalMark)

// Adds `count` components to its own object from its disable or its removal callback.
class ComponentAdder : public Behaviour {
public:
    bool onDisable = false;
    int count = 8; // enough to make the object's list grow
    void OnDisabled() override {
        if (onDisable) Add();
    }
    void OnRemoved() override {
        if (!onDisable) Add();
    }
    void Add() {
        for (int i = 0; i < count; ++i)
            gameObject().AddComponent<LateAddition>();
    }
};
PLATFORM_REGISTER(ComponentAdder, platform::Behaviour, FIELDS(onDisable, count))

// Makes objects from its removal callback: new ones, copies of a template, or copies of itself.
class RemovalSpawner : public Behaviour {
public:
    std::string how; // "create", "template" or "self"
    Ref<GameObject> original;
    int count = 8;
    void OnRemoved() override {
        Journal().push_back("spawner.removed");
        for (int i = 0; i < count; ++i) {
            if (how == "create")
                GameObject::Create("made")->AddComponent<LateAddition>();
            else if (how == "template")
                platform::Instantiate(*original);
            else
                platform::Instantiate(gameObject());
        }
    }
};
PLATFORM_REGISTER(RemovalSpawner, platform::Behaviour, FIELDS(how, original, count))

// Rearranges the hierarchy from its removal callback.
class HierarchyMover : public Behaviour {
public:
    std::string action; // "kid to keeper", "keeper under me", "new child"
    Ref<GameObject> kid, keeper, original;
    void OnRemoved() override {
        if (action == "kid to keeper")
            kid->transform().SetParent(&keeper->transform());
        else if (action == "keeper under me")
            keeper->transform().SetParent(&transform());
        else
            platform::Instantiate(*original, &transform());
    }
};
PLATFORM_REGISTER(HierarchyMover, platform::Behaviour, FIELDS(action, kid, keeper, original))

// Unloads a scene, by name, from its removal callback, and notes whether its own object was freed
// meanwhile.
class SceneUnloader : public Behaviour {
public:
    std::string label;
    std::string scene;
    void OnRemoved() override {
        Journal().push_back(label + ".removed");
        Ref<GameObject> self = &gameObject();
        platform::Engine& e = platform::Engine::Current();
        for (const auto& s : e.scenes())
            if (s->name == scene) {
                e.UnloadScene(s.get());
                break;
            }
        if (!self) Journal().push_back(label + ".freed");
    }
};
PLATFORM_REGISTER(SceneUnloader, platform::Behaviour, FIELDS(label, scene))

struct RemovalTest : ::testing::Test {
    void SetUp() override { Journal().clear(); }
};

// Object and component removals queued in one frame, in either order, beside delayed ones: each removes
// what it names, and only that.
TEST_F(RemovalTest, RemovalsOfBothKindsQueuedTogetherEachRemoveTheirOwnTarget) {
    struct Request {
        const char* object;
        const char* component; // a mark's label on that object; null for the object itself
        float delay;
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;
        std::vector<std::string> removedInTheFirstFrame; // removal callbacks, in order
    };
    const Case cases[] = {
        {"object, then component", {{"A", nullptr, 0}, {"B", "b2", 0}}, {"a.removed", "b2.removed"}},
        {"component, then object", {{"B", "b2", 0}, {"A", nullptr, 0}}, {"b2.removed", "a.removed"}},
        {"component, then a delayed object", {{"B", "b2", 0}, {"C", nullptr, 0.5f}}, {"b2.removed"}},
        {"object, then a delayed component", {{"A", nullptr, 0}, {"B", "b1", 0.5f}}, {"a.removed"}},
        {"delayed object, then object and component",
         {{"C", nullptr, 0.5f}, {"A", nullptr, 0}, {"B", "b1", 0}},
         {"a.removed", "b1.removed"}},
        {"interleaved",
         {{"A", nullptr, 0}, {"B", "b1", 0}, {"C", nullptr, 0}, {"B", "b2", 0}},
         {"a.removed", "b1.removed", "c.removed", "b2.removed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(R"({"objects": [
            {"name": "A", "components": [{"type": "RemovalMark", "label": "a"}]},
            {"name": "B", "components": [{"type": "RemovalMark", "label": "b1"},
                                         {"type": "RemovalMark", "label": "b2"}]},
            {"name": "C", "components": [{"type": "RemovalMark", "label": "c"}]}
        ]})");
        w.Step();
        std::vector<Ref<platform::Object>> targets;
        for (const Request& r : c.requests) {
            GameObject& g = w.Object(r.object);
            if (!r.component) {
                targets.emplace_back(&g);
                platform::Destroy(&g, r.delay);
                continue;
            }
            for (RemovalMark* m : g.GetComponents<RemovalMark>())
                if (m->label == r.component) {
                    targets.emplace_back(m);
                    platform::Destroy(m, r.delay);
                }
        }
        Journal().clear();
        w.Step();
        EXPECT_EQ(Only(".removed"), c.removedInTheFirstFrame);
        for (size_t i = 0; i < c.requests.size(); ++i)
            EXPECT_EQ(!targets[i], c.requests[i].delay == 0) << "request " << i;
        // Nothing else went: B, which only loses components, keeps the others.
        ASSERT_NE(GameObject::Find("B"), nullptr);
        for (RemovalMark* m : w.Object("B").GetComponents<RemovalMark>())
            EXPECT_TRUE(std::none_of(c.requests.begin(), c.requests.end(), [&](const Request& r) {
                return r.component && r.component == m->label && r.delay == 0;
            })) << m->label;
        EXPECT_EQ(w.Object("B").GetComponents<RemovalMark>().size(),
                  2u - std::count_if(c.requests.begin(), c.requests.end(),
                                     [](const Request& r) { return r.component && r.delay == 0; }));
        w.StepSeconds(0.5);
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_FALSE(targets[i]) << "request " << i;
        EXPECT_TRUE(w.Logs(platform::LogLevel::Warning).empty());
    }
}

// Components added while their object goes go with it, without a call; added while only a component
// goes, they join the world as usual.
TEST_F(RemovalTest, AComponentAddedFromADisableOrRemovalCallbackIsSafe) {
    struct Case {
        const char* name;
        bool onDisable;
        bool removeObject; // else only the adder is removed
    };
    const Case cases[] = {
        {"object removal, disable callback", true, true},
        {"object removal, removal callback", false, true},
        {"component removal, disable callback", true, false},
        {"component removal, removal callback", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = platform::Object::LiveCount();
        {
            World w(std::string(R"({"objects": [{"name": "A", "components": [
                {"type": "RemovalMark", "label": "first"},
                {"type": "ComponentAdder", "onDisable": )") +
                    (c.onDisable ? "true" : "false") + R"(},
                {"type": "RemovalMark", "label": "last"}]}]})");
            w.Step();
            Journal().clear();
            Ref<GameObject> a = &w.Object("A");
            if (c.removeObject)
                platform::Destroy(a.get());
            else
                platform::Destroy(a->GetComponent<ComponentAdder>());
            w.Step();
            if (c.removeObject) {
                EXPECT_FALSE(a);
                // Every component that was there had both its calls; the late ones had none.
                EXPECT_EQ(Journal(), (std::vector<std::string>{"first.disabled", "last.disabled",
                                                               "first.removed", "last.removed"}));
            } else {
                ASSERT_TRUE(a);
                EXPECT_EQ(a->GetComponents<LateAddition>().size(), 8u);
                EXPECT_EQ(Only(".created").size(), 8u);
                for (LateAddition* added : a->GetComponents<LateAddition>())
                    EXPECT_TRUE(added->isLive());
            }
            w.Step();
        }
        EXPECT_EQ(platform::Object::LiveCount(), before) << "everything added was freed";
    }
}

// Removal callbacks run while the engine shuts down may make and copy objects: those never enter the
// world, take no calls, and are freed with the rest.
TEST_F(RemovalTest, ObjectsMadeByRemovalCallbacksAtShutdownStayOutOfTheWorld) {
    for (const char* how : {"create", "template", "self"}) {
        SCOPED_TRACE(how);
        const size_t before = platform::Object::LiveCount();
        {
            std::string spawner =
                std::string(R"({"type": "RemovalSpawner", "how": ")") + how + R"(", "original": "shell"})";
            World w(R"({"objects": [
                {"name": "S1", "components": [)" +
                    spawner + R"(]},
                {"name": "S2", "components": [)" +
                    spawner + R"(]},
                {"name": "Plain", "components": [{"type": "RemovalMark", "label": "plain"}]}
            ], "templates": [{"name": "shell", "components": [{"type": "LateAddition"}]}]})");
            w.Step();
            Journal().clear();
        }
        EXPECT_EQ(Journal(), (std::vector<std::string>{"spawner.removed", "spawner.removed", "plain.disabled",
                                                       "plain.removed"}));
        EXPECT_EQ(platform::Object::LiveCount(), before);
    }
}

// A removal callback that moves objects: nothing freed stays listed as a child, and a live object under a
// removed one goes with it.
TEST_F(RemovalTest, ObjectsMovedByARemovalCallbackAreNeverLeftBehindFreed) {
    struct Case {
        const char* action;
        bool keeperGoes;
    };
    const Case cases[] = {
        {"kid to keeper", false}, // the kid was on its way out already: it goes, and leaves the keeper
        {"keeper under me", true},
        {"new child", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const size_t before = platform::Object::LiveCount();
        {
            World w(std::string(R"({"objects": [
                {"name": "Parent", "components": [{"type": "HierarchyMover", "action": ")") +
                    c.action + R"(", "kid": "Parent/Kid", "keeper": "Keeper", "original": "late"}],
                 "children": [{"name": "Kid", "components": [{"type": "RemovalMark", "label": "kid"}]}]},
                {"name": "Keeper", "components": [{"type": "RemovalMark", "label": "keeper"}]}
            ], "templates": [{"name": "late", "components": [{"type": "RemovalMark", "label": "late"}]}]})");
            w.Step();
            Journal().clear();
            Ref<GameObject> kid = &w.Object("Parent/Kid");
            Ref<GameObject> keeper = &w.Object("Keeper");
            platform::Destroy(&w.Object("Parent"));
            w.Step();
            EXPECT_FALSE(kid);
            EXPECT_EQ(!keeper, c.keeperGoes);
            if (keeper) {
                EXPECT_TRUE(keeper->transform().children().empty());
                EXPECT_EQ(keeper->transform().parent(), nullptr);
            } else {
                EXPECT_EQ(Only("keeper.removed").size(), 1u);
            }
            if (std::string(c.action) == "new child") {
                EXPECT_EQ(Journal(), (std::vector<std::string>{"kid.disabled", "kid.removed", "late.created",
                                                               "late.disabled", "late.removed"}));
            }
            // The world goes on.
            w.Step(3);
            EXPECT_EQ(GameObject::Find("late(Clone)"), nullptr);
        }
        EXPECT_EQ(platform::Object::LiveCount(), before);
    }
}

// A removal callback that unloads another scene: the unload waits until the removals under way are done, so
// nothing is freed while it is still being walked, and every object has its removal call once.
TEST_F(RemovalTest, AnUnloadFromARemovalCallbackWaitsForTheRemovalsUnderWay) {
    enum class When { InAFrame, UnloadingOutsideAFrame, AtShutdown };
    struct Case {
        const char* name;
        When when;
        std::vector<std::string> removed; // removal callbacks, in order
    };
    const Case cases[] = {
        {"destroyed in a frame", When::InAFrame, {"unloader.removed", "second.removed"}},
        {"its scene unloaded outside a frame",
         When::UnloadingOutsideAFrame,
         {"unloader.removed", "first.removed", "second.removed"}},
        {"at shutdown", When::AtShutdown, {"unloader.removed", "first.removed", "second.removed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        const size_t before = platform::Object::LiveCount();
        {
            World w(R"({"scene": "one", "objects": [
                {"name": "Unloader", "components": [{"type": "SceneUnloader", "label": "unloader",
                                                     "scene": "two"}]},
                {"name": "First", "components": [{"type": "RemovalMark", "label": "first"}]}
            ]})");
            w.Load(R"({"scene": "two", "objects": [
                {"name": "Second", "components": [{"type": "RemovalMark", "label": "second"}]}
            ]})");
            w.Step();
            platform::Engine& e = w.engine();
            switch (c.when) {
            case When::InAFrame:
                platform::Destroy(&w.Object("Unloader"));
                w.Step();
                break;
            case When::UnloadingOutsideAFrame:
                e.UnloadScene(e.scenes().front().get());
                EXPECT_TRUE(e.scenes().empty());
                EXPECT_TRUE(e.objects().empty());
                break;
            case When::AtShutdown:
                break;
            }
            if (c.when == When::InAFrame) {
                ASSERT_EQ(e.scenes().size(), 1u);
                EXPECT_EQ(e.scenes().front()->name, "one");
            }
            if (c.when != When::AtShutdown) {
                EXPECT_EQ(Only(".removed"), c.removed);
                EXPECT_TRUE(Only(".freed").empty());
                EXPECT_TRUE(w.Logs(platform::LogLevel::Warning).empty());
            }
        }
        if (c.when == When::AtShutdown) {
            EXPECT_EQ(Only(".removed"), c.removed);
            EXPECT_TRUE(Only(".freed").empty());
        }
        EXPECT_EQ(platform::Object::LiveCount(), before);
    }
}

} // namespace
