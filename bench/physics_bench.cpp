// One physics step of a level-sized world (1,000 static boxes, 50 dynamic bodies, 20 triggers), through our
// layer and through plain Bullet with the same bodies. The figure is the ratio, measured in one run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr int kStatics = 1000, kDynamics = 50, kTriggers = 20, kWarmup = 50;
constexpr float kStep = 0.02f;

// The bodies slide to and fro on the floor so that all stay awake and in contact.
float Push(int step) {
    return (step / 25) % 2 ? -8.f : 8.f;
}

struct Layout {
    float staticX(int i) const { return static_cast<float>(i); }
    float staticY(int i) const { return static_cast<float>(i % 7) * 0.1f - 0.5f; }
    float dynamicX(int i) const { return static_cast<float>(i) * 19.f + 5.f; }
    float triggerX(int i) const { return static_cast<float>(i) * 49.f + 3.f; }
};

// Our layer: a scene loaded into an engine, stepped through the physics module.
struct Ours {
    std::unique_ptr<platform::Engine> engine;
    platform::PhysicsWorld* physics = nullptr;
    std::vector<platform::Rigidbody*> bodies;
    int steps = 0;
    Ours() {
        platform::EngineOptions o;
        o.userDataDir = "/tmp/corvel-bench";
        engine = std::make_unique<platform::Engine>(o);
        Layout l;
        platform::Json objects = platform::Json::array();
        for (int i = 0; i < kStatics; ++i)
            objects.push_back({{"name", "S" + std::to_string(i)},
                               {"position", {l.staticX(i), l.staticY(i), 0}},
                               {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 2}}}}}});
        for (int i = 0; i < kDynamics; ++i)
            objects.push_back({{"name", "D" + std::to_string(i)},
                               {"position", {l.dynamicX(i), 1.5, 0}},
                               {"components",
                                {{{"type", i % 2 ? "SphereCollider" : "BoxCollider"}},
                                 {{"type", "Rigidbody"},
                                  {"constraints", 56},
                                  {"angularDrag", 0},
                                  {"velocity", {1, 0, 0}}}}}});
        for (int i = 0; i < kTriggers; ++i)
            objects.push_back(
                {{"name", "T" + std::to_string(i)},
                 {"position", {l.triggerX(i), 1.5, 0}},
                 {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {3, 3, 3}}}}}});
        engine->LoadSceneJson(platform::Json{{"objects", objects}}, "bench.json");
        physics = engine->module<platform::PhysicsWorld>();
        for (platform::GameObject* g : engine->objects())
            if (auto* rb = g->GetComponent<platform::Rigidbody>()) bodies.push_back(rb);
        for (int i = 0; i < kWarmup; ++i)
            Step();
    }
    void Step() {
        const platform::Vector3 push(Push(steps++), 0, 0);
        for (platform::Rigidbody* rb : bodies)
            rb->AddForce(push);
        physics->PhysicsStep(kStep);
    }
};

// Plain Bullet with the same objects, set up as our layer sets them up (statics asleep, triggers without
// response, one internal step per call).
struct Plain {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape staticBox{btVector3(0.5f, 0.5f, 1.f)};
    btBoxShape triggerBox{btVector3(1.5f, 1.5f, 1.5f)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int steps = 0;
    Plain() {
        Layout l;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto addStatic = [&](btCollisionShape* shape, btVector3 at, int flags) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            o->setCollisionFlags(flags);
            o->setActivationState(ISLAND_SLEEPING);
            // Bullet multiplies: this gives the combined friction of our layer's materials (0.6 averaged).
            o->setFriction(std::sqrt(0.6f));
            world.addCollisionObject(o.get(), 1, -1);
            objects.push_back(std::move(o));
        };
        for (int i = 0; i < kStatics; ++i)
            addStatic(&staticBox, btVector3(l.staticX(i), l.staticY(i), 0),
                      btCollisionObject::CF_STATIC_OBJECT);
        for (int i = 0; i < kDynamics; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&sphere) : &box;
            btVector3 inertia;
            shape->calculateLocalInertia(1.f, inertia);
            auto b = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, shape, inertia));
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(l.dynamicX(i), 1.5f, 0)));
            b->setLinearFactor(btVector3(1, 1, 0));
            b->setAngularFactor(btVector3(0, 0, 1));
            b->setFriction(std::sqrt(0.6f));
            b->setSleepingThresholds(0.1f, 0.1f);
            b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            b->setLinearVelocity(btVector3(1, 0, 0));
            world.addRigidBody(b.get(), 1, -1);
            bodies.push_back(std::move(b));
        }
        for (int i = 0; i < kTriggers; ++i)
            addStatic(&triggerBox, btVector3(l.triggerX(i), 1.5f, 0),
                      btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (int i = 0; i < kWarmup; ++i)
            Step();
    }
    ~Plain() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    void Step() {
        const btVector3 push(Push(steps++), 0, 0);
        for (auto& b : bodies)
            b->applyCentralForce(push);
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_PhysicsStepOurLayer(benchmark::State& state) {
    Ours ours;
    for (auto _ : state)
        ours.Step();
}
BENCHMARK(BM_PhysicsStepOurLayer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepPlainBullet(benchmark::State& state) {
    Plain plain;
    for (auto _ : state)
        plain.Step();
}
BENCHMARK(BM_PhysicsStepPlainBullet)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in one loop, so that machine noise hits them alike; "ratio" is the figure
// (target: at most 1.3).
void BM_PhysicsStepRatio(benchmark::State& state) {
    Ours ours;
    Plain plain;
    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{}, plainTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Step();
        auto t1 = Clock::now();
        plain.Step();
        auto t2 = Clock::now();
        ourTime += t1 - t0;
        plainTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ourTime).count() / n;
    state.counters["bullet_us"] = std::chrono::duration<double, std::micro>(plainTime).count() / n;
    // Same work on both sides: broadphase pairs and contact manifolds.
    btDiscreteDynamicsWorld& ourWorld = ours.physics->world();
    state.counters["ours_pairs"] = ourWorld.getPairCache()->getNumOverlappingPairs();
    state.counters["bullet_pairs"] = plain.world.getPairCache()->getNumOverlappingPairs();
    state.counters["ours_manifolds"] = ourWorld.getDispatcher()->getNumManifolds();
    state.counters["bullet_manifolds"] = plain.world.getDispatcher()->getNumManifolds();
    auto awake = [](btDiscreteDynamicsWorld& w) {
        int n = 0;
        for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = w.getCollisionObjectArray()[i];
            n += !o->isStaticOrKinematicObject() && o->isActive();
        }
        return n;
    };
    state.counters["ours_awake"] = awake(ourWorld);
    state.counters["bullet_awake"] = awake(plain.world);
    state.counters["ratio"] = std::chrono::duration<double>(ourTime).count() /
                              std::max(1e-12, std::chrono::duration<double>(plainTime).count());
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
