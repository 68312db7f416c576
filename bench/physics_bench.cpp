// Physics steps and queries through our layer against plain Bullet with the same bodies, triggers and
// contacts, side by side in one run. Two worlds: a level of 1,000 static boxes with 50 dynamic bodies and 20
// triggers, and a crowded one of 600 crates sliding on a floor through 100 triggers, where every object
// has a receiver for its contacts (about 3,000 callbacks a step). The plain side is what a game written on
// Bullet directly would do: Bullet's default filters (statics never pair with statics), and a contact
// walk after each step that tells enter, stay and exit apart and calls both sides' receivers.
// Run: build/corvel_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BenchReport.h"
#include "bench/PlainCalls.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmup = 50;

// The bodies slide to and fro so that all stay awake and in contact.
float Push(int step) {
    return (step / 25) % 2 ? -8.f : 8.f;
}

enum class Kind { Static, Dynamic, Trigger };

struct Piece {
    Kind kind = Kind::Static;
    bool sphere = false; // a sphere of diameter size.x, else a box of that size
    float x = 0, y = 0;
    btVector3 size{1, 1, 1};
    bool receiver = false; // has a contact receiver
};

using Layout = std::vector<Piece>;

Layout LevelLayout() {
    Layout l;
    for (int i = 0; i < 1000; ++i)
        l.push_back({Kind::Static, false, float(i), float(i % 7) * 0.1f - 0.5f, {1, 1, 2}});
    for (int i = 0; i < 50; ++i)
        l.push_back({Kind::Dynamic, i % 2 == 1, float(i) * 19.f + 5.f, 1.5f, {1, 1, 1}});
    for (int i = 0; i < 20; ++i)
        l.push_back({Kind::Trigger, false, float(i) * 49.f + 3.f, 1.5f, {3, 3, 3}});
    return l;
}

// Each crate straddles two floor boxes and sits in one or two triggers; all of them, the floor and the
// triggers receive their contacts.
Layout CrowdLayout() {
    Layout l;
    for (int i = 0; i < 700; ++i)
        l.push_back({Kind::Static, false, float(i), -0.5f, {1, 1, 2}, true});
    for (int i = 0; i < 600; ++i)
        l.push_back({Kind::Dynamic, false, float(i) + 50.5f, 0.45f, {0.9f, 0.9f, 0.9f}, true});
    for (int i = 0; i < 100; ++i)
        l.push_back({Kind::Trigger, false, float(i) * 6.f + 51.f, 1.5f, {3, 3, 3}, true});
    return l;
}

platform::Json Vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Our layer: a scene loaded into an engine, stepped through the physics module. Receivers are behaviours
// on objects that also draw, as a level's are.
struct Ours {
    std::unique_ptr<platform::Engine> engine;
    platform::PhysicsWorld* physics = nullptr;
    std::vector<platform::Rigidbody*> bodies;
    int steps = 0;
    explicit Ours(const Layout& layout) {
        platform::EngineOptions o;
        o.userDataDir = "/tmp/corvel-bench";
        engine = std::make_unique<platform::Engine>(o);
        platform::Json objects = platform::Json::array();
        int n = 0;
        for (const Piece& p : layout) {
            platform::Json shape =
                p.sphere ? platform::Json{{"type", "SphereCollider"}, {"radius", p.size.x() / 2}}
                         : platform::Json{{"type", "BoxCollider"}, {"size", Vec(p.size)}};
            if (p.kind == Kind::Trigger) shape["isTrigger"] = true;
            platform::Json components = platform::Json::array({shape});
            if (p.kind == Kind::Dynamic)
                components.push_back({{"type", "Rigidbody"}, {"constraints", 56}, {"angularDrag", 0}});
            if (p.receiver) {
                components.push_back({{"type", "MeshRenderer"}, {"shape", "cube"}});
                components.push_back({{"type", "BenchContacts"}});
            }
            objects.push_back({{"name", "P" + std::to_string(n++)},
                               {"position", {p.x, p.y, 0}},
                               {"components", components}});
        }
        engine->LoadSceneJson(platform::Json{{"objects", objects}}, "bench.json");
        physics = engine->module<platform::PhysicsWorld>();
        for (platform::GameObject* g : engine->objects())
            if (auto* rb = g->GetComponent<platform::Rigidbody>()) bodies.push_back(rb);
        for (platform::Rigidbody* rb : bodies)
            rb->SetVelocity(platform::Vector3(1, 0, 0));
        for (int i = 0; i < kWarmup; ++i)
            Step();
    }
    void Step() {
        const platform::Vector3 push(Push(steps++), 0, 0);
        for (platform::Rigidbody* rb : bodies)
            rb->AddForce(push);
        physics->PhysicsStep(kStep);
    }
    btDiscreteDynamicsWorld& world() { return physics->world(); }
};

// Enter, stay and exit from Bullet's manifolds after each step, told to both sides' receivers.
class PlainContacts {
public:
    void Scan(btDispatcher& dispatcher) {
        current_.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int p = 0; p < m->getNumContacts() && !touching; ++p)
                touching = m->getContactPoint(p).getDistance() <= 0.f;
            if (!touching) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            auto* ra = static_cast<bench::PlainReceiver*>(a->getUserPointer());
            auto* rb = static_cast<bench::PlainReceiver*>(b->getUserPointer());
            uint64_t ia = static_cast<uint32_t>(a->getUserIndex()),
                     ib = static_cast<uint32_t>(b->getUserIndex());
            if (ia > ib) {
                std::swap(ia, ib);
                std::swap(ra, rb);
            }
            const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
            current_.push_back({ia << 32 | ib, ra, rb, trigger});
        }
        std::sort(current_.begin(), current_.end(),
                  [](const Pair& x, const Pair& y) { return x.key < y.key; });
        size_t i = 0, j = 0;
        while (i < previous_.size() || j < current_.size()) {
            if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key))
                Tell(previous_[i++], 2);
            else if (i == previous_.size() || current_[j].key < previous_[i].key)
                Tell(current_[j++], 0);
            else {
                Tell(current_[j++], 1);
                ++i;
            }
        }
        previous_.swap(current_);
    }

private:
    struct Pair {
        uint64_t key;
        bench::PlainReceiver *a, *b;
        bool trigger;
    };
    static void Tell(const Pair& p, int phase) {
        for (int side = 0; side < 2; ++side) {
            bench::PlainReceiver* self = side ? p.b : p.a;
            bench::PlainReceiver* other = side ? p.a : p.b;
            if (!self || !other) continue;
            if (p.trigger)
                self->OnTrigger(phase, *other);
            else
                self->OnContact(phase, *other);
        }
    }
    std::vector<Pair> previous_, current_;
};

// Plain Bullet with the same objects, set up as our layer sets them up (statics asleep, triggers without
// response, one internal step per call) and Bullet's default filters.
struct Plain {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::map<std::tuple<bool, float, float, float>, std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;
    std::vector<std::unique_ptr<bench::PlainReceiver>> receivers;
    PlainContacts contacts;
    int steps = 0;
    btCollisionShape* Shape(const Piece& p) {
        auto& s = shapes[{p.sphere, p.size.x(), p.size.y(), p.size.z()}];
        if (!s) {
            if (p.sphere)
                s = std::make_unique<btSphereShape>(p.size.x() / 2);
            else
                s = std::make_unique<btBoxShape>(p.size / 2);
        }
        return s.get();
    }
    explicit Plain(const Layout& layout) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        // Bullet multiplies: this gives the combined friction of our layer's materials (0.6 averaged).
        const float friction = std::sqrt(0.6f);
        int index = 0;
        for (const Piece& p : layout) {
            btCollisionShape* shape = Shape(p);
            const btTransform at(btQuaternion::getIdentity(), btVector3(p.x, p.y, 0));
            std::unique_ptr<btCollisionObject> o;
            if (p.kind == Kind::Dynamic) {
                btVector3 inertia;
                shape->calculateLocalInertia(1.f, inertia);
                auto b = std::make_unique<btRigidBody>(
                    btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, shape, inertia));
                b->setWorldTransform(at);
                b->setLinearFactor(btVector3(1, 1, 0));
                b->setAngularFactor(btVector3(0, 0, 1));
                b->setSleepingThresholds(0.1f, 0.1f);
                b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
                b->setLinearVelocity(btVector3(1, 0, 0));
                bodies.push_back(b.get());
                o = std::move(b);
            } else {
                o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(shape);
                o->setWorldTransform(at);
                int flags = btCollisionObject::CF_STATIC_OBJECT;
                if (p.kind == Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                o->setCollisionFlags(flags);
                o->setActivationState(ISLAND_SLEEPING);
            }
            o->setFriction(friction);
            o->setUserIndex(index++);
            if (p.receiver) {
                receivers.push_back(std::make_unique<bench::PlainReceiver>());
                o->setUserPointer(receivers.back().get());
            }
            if (p.kind == Kind::Dynamic)
                world.addRigidBody(static_cast<btRigidBody*>(o.get()));
            else
                world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        for (int i = 0; i < kWarmup; ++i)
            Step();
    }
    ~Plain() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    void Step() {
        const btVector3 push(Push(steps++), 0, 0);
        for (btRigidBody* b : bodies)
            b->applyCentralForce(push);
        world.stepSimulation(kStep, 0, kStep);
        contacts.Scan(dispatcher);
    }
};

int Awake(btDiscreteDynamicsWorld& w) {
    int n = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        n += !o->isStaticOrKinematicObject() && o->isActive();
    }
    return n;
}

// Both worlds stepped in turn in one loop, so that machine noise hits them alike; "ratio" is the figure.
// The counters beside it show that both sides do the same work: broadphase pairs, contact manifolds,
// bodies awake and receiver calls per step.
void Physics_StepRatio(benchmark::State& state, Layout (*layout)()) {
    const Layout l = layout();
    Ours ours(l);
    Plain plain(l);
    bench::Side ourTime, plainTime;
    const int64_t ourCalls0 = bench::BehaviourContactCalls(), plainCalls0 = bench::PlainReceiver::calls;
    for (auto _ : state) {
        ourTime.Time([&] { ours.Step(); });
        plainTime.Time([&] { plain.Step(); });
    }
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, "ratio", ourTime.seconds(), plainTime.seconds(), "ours", "bullet", n);
    state.counters["ours_pairs"] = ours.world().getPairCache()->getNumOverlappingPairs();
    state.counters["bullet_pairs"] = plain.world.getPairCache()->getNumOverlappingPairs();
    state.counters["ours_manifolds"] = ours.world().getDispatcher()->getNumManifolds();
    state.counters["bullet_manifolds"] = plain.world.getDispatcher()->getNumManifolds();
    state.counters["ours_awake"] = Awake(ours.world());
    state.counters["bullet_awake"] = Awake(plain.world);
    state.counters["ours_calls"] = static_cast<double>(bench::BehaviourContactCalls() - ourCalls0) / n;
    state.counters["bullet_calls"] = static_cast<double>(bench::PlainReceiver::calls - plainCalls0) / n;
}
BENCHMARK_CAPTURE(Physics_StepRatio, level, &LevelLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Physics_StepRatio, crowd, &CrowdLayout)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);

// Queries between steps: rays down onto the level and across it, and sphere overlaps, through our layer
// and through Bullet's own ray and contact tests. Bullet updates the bounds of what moved at its next
// step; a query that must see where the bodies are now updates them once after the step, on both sides.
void Physics_QueryRatio(benchmark::State& state) {
    const Layout l = LevelLayout();
    Ours ours(l);
    Plain plain(l);
    constexpr int kRays = 20, kSpheres = 5;
    bench::Side ourTime, plainTime;
    int ourHits = 0, plainHits = 0;
    struct SphereHits : btCollisionWorld::ContactResultCallback {
        std::vector<const btCollisionObject*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() <= 0.f) found.push_back(w1->getCollisionObject());
            (void)w0;
            return 0;
        }
    };
    for (auto _ : state) {
        ours.Step();
        plain.Step();
        const float base = static_cast<float>(ours.steps % 40) * 20.f;
        ourTime.Time([&] {
            for (int r = 0; r < kRays; ++r) {
                platform::RaycastHit hit;
                const float x = base + static_cast<float>(r) * 7.3f;
                const platform::Vector3 dir =
                    r % 2 ? platform::Vector3(0, -1, 0) : platform::Vector3(1, 0, 0);
                ourHits += ours.physics->Raycast(platform::Vector3(x, 2, 0), dir, &hit, 50.f, ~0, true);
            }
            for (int s = 0; s < kSpheres; ++s)
                ourHits += static_cast<int>(
                    ours.physics
                        ->OverlapSphere(platform::Vector3(base + static_cast<float>(s) * 37.f, 1, 0), 2.f, ~0,
                                        true)
                        .size());
        });
        plainTime.Time([&] {
            plain.world.updateAabbs();
            for (int r = 0; r < kRays; ++r) {
                const float x = base + static_cast<float>(r) * 7.3f;
                const btVector3 from(x, 2, 0);
                const btVector3 to = from + (r % 2 ? btVector3(0, -50, 0) : btVector3(50, 0, 0));
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                plain.world.rayTest(from, to, cb);
                plainHits += cb.hasHit();
            }
            for (int s = 0; s < kSpheres; ++s) {
                btSphereShape sphere(2.f);
                btCollisionObject probe;
                probe.setCollisionShape(&sphere);
                probe.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                    btVector3(base + static_cast<float>(s) * 37.f, 1, 0)));
                SphereHits cb;
                plain.world.contactTest(&probe, cb);
                plainHits += static_cast<int>(cb.found.size());
            }
        });
    }
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, "ratio", ourTime.seconds(), plainTime.seconds(), "ours", "bullet", n);
    state.counters["ours_hits"] = ourHits / n;
    state.counters["bullet_hits"] = plainHits / n;
}
BENCHMARK(Physics_QueryRatio)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

} // namespace
