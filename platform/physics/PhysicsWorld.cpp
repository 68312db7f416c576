#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Convert.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

constexpr float kMinMass = 1e-7f;

Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
    // A compound's child arrives with the child shape; triangles of a mesh arrive without a user pointer.
    if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    auto* tag = static_cast<ObjectTag*>(w->getCollisionObject()->getUserPointer());
    return tag ? tag->collider : nullptr;
}

float Combine(float a, float b, CombineMode mode) {
    switch (mode) {
    case CombineMode::Minimum:
        return std::min(a, b);
    case CombineMode::Multiply:
        return a * b;
    case CombineMode::Maximum:
        return std::max(a, b);
    case CombineMode::Average:
        break;
    }
    return (a + b) * 0.5f;
}

// Bullet's default: slower contacts do not bounce.
constexpr float kBounceSpeed = 0.2f;

// Speculative contacts. Bullet reports points only within about 0.02 of touching, so a body falling 0.4
// per step (20 m/s) ended up to that deep and climbed out at the solver's error reduction of 0.2 per
// step, gaining speed as it went. The pairs of a moving body now report points up to the distance they
// can close in one step; the solver lets such a point approach by exactly its gap, so the body arrives
// at rest height with nothing to undo. Measured against the alternatives: a higher error reduction (0.8)
// only shortens the climb out (0.27 deep at 20 m/s, back in 3 steps); Bullet's continuous collision sweeps
// a sphere, so capsules and boxes still sink by the rest of their extent; split impulse is already on.
// The narrow phase runs for these pairs anyway (their boxes overlap the step's motion), so the extra points
// cost little.

float Reach(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    return tag ? tag->reach : 0.f;
}

float BaseBreaking(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    return std::min(ta ? ta->breaking : gContactBreakingThreshold,
                    tb ? tb->breaking : gContactBreakingThreshold);
}

float Radius(const btCollisionObject& o) {
    btVector3 centre;
    float r = 0.f;
    o.getCollisionShape()->getBoundingSphere(centre, r);
    return r + centre.length();
}

bool Responds(const btCollisionObject* a, const btCollisionObject* b) {
    return !((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// How far apart points of the pair are kept this step.
float Breaking(const btCollisionObject* a, const btCollisionObject* b) {
    const float base = BaseBreaking(a, b);
    return Responds(a, b) ? std::max(base, Reach(a) + Reach(b)) : base;
}

class ContactDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
        m->setContactBreakingThreshold(Breaking(a, b));
        return m;
    }
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        // Bullet bounces off a point ahead at the bounce speed less the gap per step, which loses the
        // bounce. A bouncing pair meets as it always did: its points ahead are dropped.
        for (int i = 0; i < getNumManifolds(); ++i) {
            btPersistentManifold* m = getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (m->getNumContacts() == 0 || m->getContactBreakingThreshold() <= BaseBreaking(a, b)) continue;
            const btRigidBody* ra = btRigidBody::upcast(a);
            const btRigidBody* rb = btRigidBody::upcast(b);
            for (int p = m->getNumContacts() - 1; p >= 0; --p) {
                const btManifoldPoint& cp = m->getContactPoint(p);
                if (cp.getDistance() <= 0.f || cp.m_combinedRestitution <= 0.f) continue;
                btVector3 v =
                    ra ? ra->getVelocityInLocalPoint(cp.getPositionWorldOnA() - ra->getCenterOfMassPosition())
                       : btVector3(0, 0, 0);
                if (rb)
                    v -=
                        rb->getVelocityInLocalPoint(cp.getPositionWorldOnB() - rb->getCenterOfMassPosition());
                if (-v.dot(cp.m_normalWorldOnB) > kBounceSpeed) m->removeContactPoint(p);
            }
        }
    }
};

// Box against box reports only overlapping boxes. When a fast pair is apart, box A is moved by the
// pair's motion in the step: what the box test finds there, with the approach taken back off each depth,
// are the points that the pair closes within the step.
class SpeculativeBoxBox : public btBoxBoxCollisionAlgorithm {
public:
    using btBoxBoxCollisionAlgorithm::btBoxBoxCollisionAlgorithm;
    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        btBoxBoxCollisionAlgorithm::processCollision(w0, w1, info, out);
        btPersistentManifold* m = out->getPersistentManifold();
        if (!m || m->getContactBreakingThreshold() <=
                      BaseBreaking(w0->getCollisionObject(), w1->getCollisionObject()))
            return;
        for (int i = 0; i < m->getNumContacts(); ++i)
            if (m->getContactPoint(i).getDistance() <= 0.f) return; // touching: the box test has it
        auto velocity = [](const btCollisionObjectWrapper* w) {
            const btRigidBody* rb = btRigidBody::upcast(w->getCollisionObject());
            return rb ? rb->getLinearVelocity() : btVector3(0, 0, 0);
        };
        struct Shifted : btDiscreteCollisionDetectorInterface::Result {
            btManifoldResult* out = nullptr;
            btVector3 motion;
            void setShapeIdentifiersA(int part, int index) override {
                out->setShapeIdentifiersA(part, index);
            }
            void setShapeIdentifiersB(int part, int index) override {
                out->setShapeIdentifiersB(part, index);
            }
            void addContactPoint(const btVector3& normal, const btVector3& pointOnB,
                                 btScalar depth) override {
                // Only faces the motion runs into, and only what lies ahead now.
                const float approach = -normal.dot(motion);
                if (approach > 0.f && depth + approach >= 0.f)
                    out->addContactPoint(normal, pointOnB, depth + approach);
            }
        } shifted;
        shifted.out = out;
        shifted.motion = (velocity(w0) - velocity(w1)) * info.m_timeStep;
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = w0->getWorldTransform();
        input.m_transformB = w1->getWorldTransform();
        input.m_transformA.getOrigin() += shifted.motion;
        btBoxBoxDetector(static_cast<const btBoxShape*>(w0->getCollisionShape()),
                         static_cast<const btBoxShape*>(w1->getCollisionShape()))
            .getClosestPoints(input, shifted, nullptr);
    }
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SpeculativeBoxBox));
            return new (mem) SpeculativeBoxBox(nullptr, ci, w0, w1);
        }
    };
};

bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    Collider* c0 = ColliderOfWrapper(w0);
    Collider* c1 = ColliderOfWrapper(w1);
    static const PhysicMaterial fallback{"Default (Instance)"};
    const PhysicMaterial& m0 = c0 ? c0->material : fallback;
    const PhysicMaterial& m1 = c1 ? c1->material : fallback;
    cp.m_combinedFriction =
        Combine(m0.dynamicFriction, m1.dynamicFriction, std::max(m0.frictionCombine, m1.frictionCombine));
    cp.m_combinedRestitution =
        Combine(m0.bounciness, m1.bounciness, std::max(m0.bounceCombine, m1.bounceCombine));
    return true;
}

// Layer test between the children of a body's compound and what they meet.
bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<Collider*>(a->getUserPointer());
    auto* cb = static_cast<Collider*>(b->getUserPointer());
    if (!ca || !cb) return true;
    PhysicsWorld* w = Engine::Current().module<PhysicsWorld>();
    return !w || w->LayersCollide(ca->gameObject().layer, cb->gameObject().layer);
}

struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* t0 =
            static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* t1 =
            static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!t0 || !t1) return false;
        if (t0->body && t0->body == t1->body) return false;
        // No body on either side: nothing moves and nothing reports.
        if (!t0->body && !t1->body) return false;
        if (!t0->hasSolids || !t1->hasSolids) return false;
        // Without a trigger only a dynamic body produces a response or an event.
        if (!t0->trigger && !t1->trigger && !t0->dynamicBody && !t1->dynamicBody) return false;
        // Jointed bodies pass through each other; their triggers still meet.
        if (!t0->trigger && !t1->trigger && world->Joined(t0->body, t1->body)) return false;
        return (t0->group & t1->mask) && (t1->group & t0->mask);
    }
};

// Frozen rotation axes are world axes. Bullet turns a torque into spin through the inverse inertia and
// then zeroes the frozen components, which on a body whose principal axes are not the world's lets a
// torque about a frozen axis spin the free ones. The inverse inertia of the body held on its free axes
// (the frozen axes take whatever reaction keeps them still) has no such coupling; it replaces Bullet's
// before every step, for our torques, the contacts and the joints alike (Bullet recomputes its own when it
// moves the body).
void HoldFrozenAxes(btRigidBody& rb) {
    const btVector3& factor = rb.getAngularFactor();
    int frozen[3], n = 0;
    for (int i = 0; i < 3; ++i)
        if (factor[i] == 0.f) frozen[n++] = i;
    if (n == 0 || n == 3) return; // free, or the factor already stops all spin
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    const btMatrix3x3 inv = basis.scaled(rb.getInvInertiaDiagLocal()) * basis.transpose();
    // inv - inv[:, C] (inv[C, C])^-1 inv[C, :], C the frozen axes.
    float k[2][2] = {};
    if (n == 1) {
        const float d = inv[frozen[0]][frozen[0]];
        if (!(d > 0.f)) return;
        k[0][0] = 1.f / d;
    } else {
        const float a = inv[frozen[0]][frozen[0]], b = inv[frozen[0]][frozen[1]];
        const float c = inv[frozen[1]][frozen[0]], d = inv[frozen[1]][frozen[1]];
        const float det = a * d - b * c;
        if (!(std::fabs(det) > 0.f)) return;
        k[0][0] = d / det;
        k[0][1] = -b / det;
        k[1][0] = -c / det;
        k[1][1] = a / det;
    }
    btMatrix3x3 held;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float v = inv[i][j];
            for (int p = 0; p < n; ++p)
                for (int q = 0; q < n; ++q)
                    v -= inv[i][frozen[p]] * k[p][q] * inv[frozen[q]][j];
            held[i][j] = factor[i] == 0.f || factor[j] == 0.f ? 0.f : v;
        }
    // Bullet offers no setter; the body is ours and not const.
    const_cast<btMatrix3x3&>(rb.getInvInertiaTensorWorld()) = held;
}

void ForEachInSubtree(Transform& root, const std::function<void(GameObject&)>& fn) {
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        fn(t->gameObject());
        for (Transform* c : t->children())
            stack.push_back(c);
    }
}

template <class T> void InsertOrdered(std::vector<T*>& v, T* item) {
    auto it = std::lower_bound(v.begin(), v.end(), item,
                               [](T* a, T* b) { return a->creationIndex() < b->creationIndex(); });
    if (it != v.end() && *it == item) return;
    v.insert(it, item);
}

template <class T> void EraseItem(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

Vector3 AbsScale(const Vector3& s) {
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

} // namespace

// ------------------------------------------------------------------------------------------ lifecycle

PhysicsWorld::PhysicsWorld(Engine& engine) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<ContactDispatcher>(config_.get());
    boxBox_ = std::make_unique<SpeculativeBoxBox::CreateFunc>();
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    // Gravity, forces and drag are folded into the velocities by us before each step.
    world_->setGravity(btVector3(0, 0, 0));
    world_->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    filter_ = std::move(filter);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    gContactAddedCallback = &MaterialCallback;
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;

    const ProjectSettings& p = engine.project();
    gravity_ = p.gravity;
    rows_.fill(0xffffffffu);
    const Json& raw = p.raw;
    if (raw.contains("layerCollisions")) {
        const std::string file = p.dataRoot + "/project.json";
        auto fail = [&](const std::string& key, const std::string& why) {
            throw LoadError(file + ": " + key + ": " + why);
        };
        const Json& section = raw["layerCollisions"];
        if (!section.is_object()) fail("layerCollisions", "expected an object");
        for (auto it = section.begin(); it != section.end(); ++it)
            if (it.key() != "ignore") fail("layerCollisions." + it.key(), "unknown key");
        if (section.contains("ignore")) {
            const Json& list = section["ignore"];
            if (!list.is_array()) fail("layerCollisions.ignore", "expected a list of layer pairs");
            for (size_t i = 0; i < list.size(); ++i) {
                std::string key = "layerCollisions.ignore[" + std::to_string(i) + "]";
                const Json& pair = list[i];
                if (!pair.is_array() || pair.size() != 2) fail(key, "expected a pair of layers");
                int layer[2];
                for (size_t k = 0; k < 2; ++k) {
                    const Json& e = pair[k];
                    std::optional<int> n = e.is_number_integer() ? NumberAs<int>(e) : std::nullopt;
                    if (n && *n >= 0 && *n < 32)
                        layer[k] = *n;
                    else if (e.is_string() && p.LayerIndex(e.get<std::string>()) >= 0)
                        layer[k] = p.LayerIndex(e.get<std::string>());
                    else
                        fail(key, "not a layer name or number 0 to 31");
                }
                SetLayersCollide(layer[0], layer[1], false);
            }
        }
    }
    filtersDirty_ = false;
}

PhysicsWorld::~PhysicsWorld() {
    // Components release their Bullet objects before the modules go; anything left is dropped here.
    for (Joint* j : joints_)
        RemoveConstraint(*j);
    for (Collider* c : std::vector<Collider*>(colliders_))
        Forget(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
        Forget(*b);
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->module<PhysicsWorld>() : nullptr;
}

bool PhysicsWorld::Joined(const Rigidbody* a, const Rigidbody* b) const {
    if (!a || !b || joins_.empty()) return false;
    for (const auto& [x, y] : joins_)
        if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
}

void PhysicsWorld::UpdateJoins() {
    if (joints_.empty() && joins_.empty()) return;
    std::vector<std::pair<Rigidbody*, Rigidbody*>> joins;
    for (Joint* j : joints_) {
        Rigidbody* a = j->builtA_;
        Rigidbody* b = j->builtB_;
        if (!a || !b || j->broken_) continue;
        if (b->creationIndex() < a->creationIndex()) std::swap(a, b);
        joins.emplace_back(a, b);
    }
    auto order = [](const std::pair<Rigidbody*, Rigidbody*>& p, const std::pair<Rigidbody*, Rigidbody*>& q) {
        return std::pair(p.first->creationIndex(), p.second->creationIndex()) <
               std::pair(q.first->creationIndex(), q.second->creationIndex());
    };
    std::sort(joins.begin(), joins.end(), order);
    joins.erase(std::unique(joins.begin(), joins.end()), joins.end());
    if (joins == joins_) return;
    std::vector<std::pair<Rigidbody*, Rigidbody*>> changed;
    std::set_symmetric_difference(joins.begin(), joins.end(), joins_.begin(), joins_.end(),
                                  std::back_inserter(changed), order);
    joins_.swap(joins);
    // The pair cache keeps pairs until a proxy is refreshed: a new joint drops the pair, a gone one lets
    // it come back. Only before a step, so that the contacts the refresh drops are found again in it.
    for (const auto& [a, b] : changed) {
        RefreshProxy(a->rb_.get());
        for (Rigidbody* r : {a, b})
            if (r->rb_) r->rb_->activate(true);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return (rows_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    auto set = [&](int r, int c) {
        if (collide)
            rows_[static_cast<size_t>(r)] |= 1u << c;
        else
            rows_[static_cast<size_t>(r)] &= ~(1u << c);
    };
    set(a, b);
    set(b, a);
    filtersDirty_ = true;
}

// ------------------------------------------------------------------------------------ notices

void PhysicsWorld::ColliderLive(Collider& c, bool live) {
    if (live) {
        if (c.registered_) return;
        c.registered_ = true;
        InsertOrdered(colliders_, &c);
        structureDirty_ = true;
        return;
    }
    Forget(c);
}

void PhysicsWorld::Forget(Collider& c) {
    if (!c.registered_) return;
    Unplace(c);
    c.registered_ = false;
    EraseItem(colliders_, &c);
}

void PhysicsWorld::BodyLive(Rigidbody& b, bool live) {
    if (live) {
        if (b.registered_) return;
        b.registered_ = true;
        InsertOrdered(bodies_, &b);
        structureDirty_ = true;
        return;
    }
    Forget(b);
}

void PhysicsWorld::Forget(Rigidbody& b) {
    if (!b.registered_) return;
    RemoveBody(b);
    b.registered_ = false;
    EraseItem(bodies_, &b);
    // Nothing may point at it until the next placement looks again.
    b.parentBody_ = nullptr;
    EraseItem(nested_, &b);
    for (Rigidbody* o : bodies_) {
        if (o->parentBody_ != &b) continue;
        o->parentBody_ = nullptr;
        EraseItem(nested_, o);
    }
    structureDirty_ = true; // its colliders go static or to another body
}

void PhysicsWorld::JointLive(Joint& j, bool live) {
    if (live) {
        if (j.registered_) return;
        j.registered_ = true;
        InsertOrdered(joints_, &j);
        return;
    }
    Forget(j);
}

void PhysicsWorld::ConstantForceLive(ConstantForce& f, bool live) {
    if (live == f.registered_) return;
    f.registered_ = live;
    if (live)
        InsertOrdered(constantForces_, &f);
    else
        EraseItem(constantForces_, &f);
}

void PhysicsWorld::Forget(Joint& j) {
    if (!j.registered_) return;
    RemoveConstraint(j);
    j.registered_ = false;
    EraseItem(joints_, &j);
}

namespace {
uint64_t IdKey(ObjectId id) {
    return (uint64_t(id.generation) << 32) | id.index;
}
} // namespace

void PhysicsWorld::TransformChanged(Transform& t) {
    if (writingBack_ || (colliders_.empty() && bodies_.empty())) return;
    if (!movedTransforms_.empty() && movedTransforms_.back().id() == t.id()) return;
    if (!movedIds_.insert(IdKey(t.id())).second) return;
    movedTransforms_.emplace_back(&t);
    if (movedTransforms_.size() < pruneMovedAt_) return;
    // Objects made, moved and destroyed while time stands still leave dead entries behind.
    std::erase_if(movedTransforms_, [&](const Ref<Transform>& r) {
        if (r.get()) return false;
        movedIds_.erase(IdKey(r.id()));
        return true;
    });
    pruneMovedAt_ = std::max(kPruneMovedMin, movedTransforms_.size() * 2);
}

// ------------------------------------------------------------------------------------ placement

btTransform PhysicsWorld::BodyWorld(const Rigidbody& b) const {
    return PoseOf(b.transform());
}

void PhysicsWorld::Wake(Rigidbody& b) {
    if (b.rb_ && !b.isKinematic) b.rb_->activate(true);
}

void PhysicsWorld::WakeTouching(const btCollisionObject* object) {
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == object) other = m->getBody1();
        if (m->getBody1() == object) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) return static_cast<Collider*>(shape->getUserPointer());
    auto* cs = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
}

void PhysicsWorld::RefreshProxy(btCollisionObject* object) {
    if (object && object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(object);
}

void PhysicsWorld::UpdateFilter(Collider& c) {
    c.layer_ = c.gameObject().layer & 31;
    if (c.object_) {
        c.tag_->group = 1u << c.layer_;
        c.tag_->mask = LayerRow(c.layer_);
        RefreshProxy(c.object_.get());
    }
    if (c.body_ && !c.trigger_) UpdateBodyFilter(*c.body_);
}

void PhysicsWorld::UpdateBodyFilter(Rigidbody& b) {
    if (!b.tag_) return;
    b.tag_->group = 0;
    b.tag_->mask = 0;
    for (Collider* c : b.solids_) {
        b.tag_->group |= 1u << c->layer_;
        b.tag_->mask |= LayerRow(c->layer_);
    }
    b.tag_->hasSolids = !b.solids_.empty();
    b.tag_->dynamicBody = !b.isKinematic;
    RefreshProxy(b.rb_.get());
}

void PhysicsWorld::LocalPose(const Collider& c, const Rigidbody& body, const btTransform& world,
                             float* out) const {
    if (&c.gameObject() == &body.gameObject()) {
        // Exact for a collider on the body's own object: only its centre offsets it.
        Vector3 o = Vector3::Scale(c.shapeCenter(), c.scale_);
        const float l[7] = {o.x, o.y, o.z, 0, 0, 0, 1};
        std::copy(l, l + 7, out);
        return;
    }
    btTransform local = BodyWorld(body).inverse() * world;
    btVector3 o = local.getOrigin();
    btQuaternion q = local.getRotation();
    const float l[7] = {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w()};
    std::copy(l, l + 7, out);
}

void PhysicsWorld::Place(Collider& c, std::vector<Collider*>* later) {
    GameObject& g = c.gameObject();
    Transform& t = g.transform();
    Rigidbody* body = nullptr;
    for (Transform* p = &t; p && !body; p = p->parent())
        if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && rb->registered_ && rb->rb_) body = rb;
    c.scale_ = t.lossyScale();
    c.trigger_ = c.isTrigger;
    c.layer_ = g.layer & 31;
    std::fill(std::begin(c.signature_), std::end(c.signature_), 0.f);
    c.Signature(c.signature_);
    c.placed_ = true;
    c.body_ = body;
    c.shape_ = c.MakeShape(AbsScale(c.scale_), body != nullptr || c.isTrigger);
    if (!c.shape_) {
        Debug::Warning("Collider of \"" + g.Path() + "\" has unusable geometry and takes no part in physics",
                       &c);
        c.body_ = nullptr;
        return;
    }
    c.shape_->setUserPointer(&c);
    c.tag_ = std::make_unique<ObjectTag>();
    c.tag_->body = body;
    c.tag_->trigger = c.isTrigger;
    btTransform world =
        PoseOf(t) * btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c.shapeCenter(), c.scale_)));
    if (body) LocalPose(c, *body, world, c.local_);
    if (body && !c.isTrigger) {
        InsertOrdered(body->solids_, &c);
        body->shapeDirty_ = true;
        return;
    }
    c.tag_->collider = &c;
    c.tag_->group = 1u << c.layer_;
    c.tag_->mask = LayerRow(c.layer_);
    c.tag_->breaking = c.shape_->getContactBreakingThreshold(gContactBreakingThreshold);
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(c.tag_.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        // A trigger on a body is its own object that follows the body.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
        InsertOrdered(body->triggers_, &c);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    o.setWorldTransform(world);
    o.setInterpolationWorldTransform(world);
    if (later)
        later->push_back(&c);
    else
        world_->addCollisionObject(&o, static_cast<int>(c.tag_->group), static_cast<int>(c.tag_->mask));
}

void PhysicsWorld::AddSpread(const std::vector<Collider*>& colliders) {
    // Bullet's broadphase tree hangs each new leaf next to the nearest one, so leaves arriving in spatial
    // order (a level listed left to right) grow a chain that every later insert walks: placing a scene
    // was quadratic in its colliders. Added in bit-reversed order (every other one, then those between,
    // ...), the tree stays balanced; the order is fixed, so runs stay deterministic.
    const size_t n = colliders.size();
    int bits = 0;
    while ((size_t{1} << bits) < n)
        ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t r = 0;
        for (int k = 0; k < bits; ++k)
            if (i & (size_t{1} << k)) r |= size_t{1} << (bits - 1 - k);
        if (r >= n) continue;
        Collider& c = *colliders[r];
        world_->addCollisionObject(c.object_.get(), static_cast<int>(c.tag_->group),
                                   static_cast<int>(c.tag_->mask));
    }
}

void PhysicsWorld::Unplace(Collider& c) {
    if (!c.placed_) return;
    c.placed_ = false;
    if (c.object_) {
        WakeTouching(c.object_.get());
        world_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (Rigidbody* b = c.body_) {
        EraseItem(b->triggers_, &c);
        auto it = std::find(b->solids_.begin(), b->solids_.end(), &c);
        if (it != b->solids_.end()) {
            b->solids_.erase(it);
            // The compound must let go of the shape before it is freed.
            RebuildCompound(*b);
        }
    }
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.shape_.reset();
    c.tag_.reset();
}

void PhysicsWorld::BuildBody(Rigidbody& b) {
    b.compound_ = std::make_unique<btCompoundShape>(false);
    b.tag_ = std::make_unique<ObjectTag>();
    b.tag_->body = &b;
    b.tag_->breaking = gContactBreakingThreshold;
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound_.get(), btVector3(1, 1, 1));
    b.rb_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb_;
    rb.setUserPointer(b.tag_.get());
    rb.setWorldTransform(BodyWorld(b));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setFlags((rb.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rb.setGravity(btVector3(0, 0, 0));
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(0.1f, 0.1f);
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.prevPosition_ = b.transform().position();
    b.prevRotation_ = b.transform().rotation();
    b.appliedMass_ = -1.f;
    b.shapeDirty_ = true;
    ApplyMassAndFlags(b); // adds it to the world
    rb.setLinearVelocity(ToBt(b.pendingVelocity_) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBt(b.pendingAngularVelocity_) * rb.getAngularFactor());
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.rb_) return;
    for (Joint* j : joints_)
        if (j->builtA_ == &b || j->builtB_ == &b) RemoveConstraint(*j);
    joins_.erase(std::remove_if(joins_.begin(), joins_.end(),
                                [&](const auto& p) { return p.first == &b || p.second == &b; }),
                 joins_.end());
    b.pendingVelocity_ = FromBt(b.rb_->getLinearVelocity());
    b.pendingAngularVelocity_ = FromBt(b.rb_->getAngularVelocity());
    WakeTouching(b.rb_.get());
    for (Collider* c : std::vector<Collider*>(b.triggers_))
        Unplace(*c);
    // Detached from the body first so that Unplace doesn't rebuild the compound for each.
    std::vector<Collider*> solids;
    solids.swap(b.solids_);
    if (b.rb_->isInWorld()) world_->removeRigidBody(b.rb_.get());
    for (Collider* c : solids) {
        c->body_ = nullptr;
        Unplace(*c);
    }
    b.rb_.reset();
    b.compound_.reset();
    b.tag_.reset();
}

void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    if (!b.rb_) return;
    btRigidBody& rb = *b.rb_;
    if (rb.isInWorld()) {
        // What rested on the old shape must notice the new one.
        WakeTouching(&rb);
        world_->removeRigidBody(&rb);
    }
    auto compound = std::make_unique<btCompoundShape>(b.solids_.size() > 8);
    for (size_t i = 0; i < b.solids_.size(); ++i) {
        Collider& c = *b.solids_[i];
        btTransform local(btQuaternion(c.local_[3], c.local_[4], c.local_[5], c.local_[6]),
                          btVector3(c.local_[0], c.local_[1], c.local_[2]));
        compound->addChildShape(local, c.shape_.get());
        c.childIndex_ = static_cast<int>(i);
    }
    b.compound_ = std::move(compound);
    // A single shape at the body's origin goes in directly: Bullet's compound path costs per pair.
    const bool direct = b.solids_.size() == 1 && std::equal(b.solids_[0]->local_, b.solids_[0]->local_ + 7,
                                                            std::begin({0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}));
    rb.setCollisionShape(direct ? b.solids_[0]->shape_.get() : b.compound_.get());
    b.tag_->breaking = b.solids_.empty()
                           ? gContactBreakingThreshold
                           : rb.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold);
    b.shapeDirty_ = false;
    b.appliedMass_ = -1.f; // inertia follows the shape
    ApplyMassAndFlags(b);
}

void PhysicsWorld::ApplyMassAndFlags(Rigidbody& b) {
    btRigidBody& rb = *b.rb_;
    if (rb.isInWorld()) world_->removeRigidBody(&rb);
    const float m = std::max(b.mass, kMinMass);
    const int k = b.constraints;
    btVector3 lf(k & Freeze::PositionX ? 0.f : 1.f, k & Freeze::PositionY ? 0.f : 1.f,
                 k & Freeze::PositionZ ? 0.f : 1.f);
    btVector3 af(k & Freeze::RotationX ? 0.f : 1.f, k & Freeze::RotationY ? 0.f : 1.f,
                 k & Freeze::RotationZ ? 0.f : 1.f);
    if (b.isKinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Inertia from the children: each shape's own, turned into the body frame, plus its offset.
        btVector3 inertia(0, 0, 0);
        const size_t n = b.solids_.size();
        if (n == 0) {
            inertia = btVector3(m, m, m) / 6.f;
        } else {
            const float share = m / static_cast<float>(n);
            for (Collider* c : b.solids_) {
                btVector3 li;
                c->shape_->calculateLocalInertia(share, li);
                btMatrix3x3 r(btQuaternion(c->local_[3], c->local_[4], c->local_[5], c->local_[6]));
                btVector3 d(c->local_[0], c->local_[1], c->local_[2]);
                for (int i = 0; i < 3; ++i) {
                    float v = 0;
                    for (int j = 0; j < 3; ++j)
                        v += r[i][j] * r[i][j] * li[j];
                    inertia[i] += v + share * (d.length2() - d[i] * d[i]);
                }
            }
        }
        rb.setCollisionFlags(rb.getCollisionFlags() &
                             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        rb.setMassProps(m, inertia);
        if (b.appliedKinematic_ || rb.getActivationState() == DISABLE_DEACTIVATION)
            rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.setLinearFactor(lf);
    rb.setAngularFactor(af);
    rb.setLinearVelocity(rb.getLinearVelocity() * lf);
    rb.setAngularVelocity(rb.getAngularVelocity() * af);
    rb.updateInertiaTensor();
    b.appliedMass_ = b.mass;
    b.appliedKinematic_ = b.isKinematic;
    b.appliedConstraints_ = b.constraints;
    b.tag_->group = 0;
    b.tag_->mask = 0;
    for (Collider* c : b.solids_) {
        b.tag_->group |= 1u << c->layer_;
        b.tag_->mask |= LayerRow(c->layer_);
    }
    b.tag_->hasSolids = !b.solids_.empty();
    b.tag_->dynamicBody = !b.isKinematic;
    world_->addRigidBody(&rb, static_cast<int>(b.tag_->group), static_cast<int>(b.tag_->mask));
}

void PhysicsWorld::FollowBody(Rigidbody& b) {
    if (!b.rb_) return;
    const btTransform& bw = b.rb_->getWorldTransform();
    for (Collider* c : b.triggers_) {
        if (!c->object_) continue;
        btTransform local(btQuaternion(c->local_[3], c->local_[4], c->local_[5], c->local_[6]),
                          btVector3(c->local_[0], c->local_[1], c->local_[2]));
        c->object_->setWorldTransform(bw * local);
        c->object_->setInterpolationWorldTransform(bw * local);
        world_->updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::Teleport(Rigidbody& b) {
    btRigidBody& rb = *b.rb_;
    btTransform pose = BodyWorld(b);
    WakeTouching(&rb);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    Wake(b);
    world_->updateSingleAabb(&rb);
    FollowBody(b);
}

void PhysicsWorld::WriteBack(Rigidbody& b) {
    const btTransform& wt = b.rb_->getWorldTransform();
    b.transform().SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
    FollowBody(b);
    b.movedInStep_ = true;
}

bool PhysicsWorld::FindParentBody(Rigidbody& b) {
    Rigidbody* found = nullptr;
    for (Transform* p = b.transform().parent(); p && !found; p = p->parent())
        if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && rb->registered_ && rb->rb_)
            found = rb;
    const bool changed = found != b.parentBody_;
    b.parentBody_ = found;
    return changed;
}

void PhysicsWorld::SortNested() {
    nested_.clear();
    for (Rigidbody* b : bodies_)
        if (b->rb_ && b->parentBody_) nested_.push_back(b);
    auto depth = [](const Rigidbody* b) {
        int d = 0;
        for (const Rigidbody* p = b->parentBody_; p; p = p->parentBody_)
            ++d;
        return d;
    };
    std::stable_sort(nested_.begin(), nested_.end(),
                     [&](const Rigidbody* a, const Rigidbody* b) { return depth(a) < depth(b); });
}

void PhysicsWorld::PlaceStructure() {
    structureDirty_ = false;
    for (Rigidbody* b : bodies_)
        if (!b->rb_) BuildBody(*b);
    std::vector<Collider*> objects;
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        Rigidbody* want = nullptr;
        for (Transform* p = &c->transform(); p && !want; p = p->parent())
            if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && rb->registered_ && rb->rb_)
                want = rb;
        if (c->placed_ && want == c->body_ && (c->shape_ || !want)) continue;
        Unplace(*c);
        Place(*c, &objects);
    }
    AddSpread(objects);
    for (Rigidbody* b : bodies_) {
        if (b->shapeDirty_) RebuildCompound(*b);
        FindParentBody(*b);
    }
    SortNested();
}

void PhysicsWorld::Sync() {
    if (structureDirty_) PlaceStructure();
    // Direct field writes: trigger flag, geometry, layer.
    float sig[Collider::kSignature];
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c->placed_) continue;
        std::fill(std::begin(sig), std::end(sig), 0.f);
        c->Signature(sig);
        if (c->trigger_ != c->isTrigger || !std::equal(std::begin(sig), std::end(sig), c->signature_)) {
            Rigidbody* b = c->body_;
            Unplace(*c);
            Place(*c);
            if (b && b->shapeDirty_) RebuildCompound(*b);
            continue;
        }
        if (c->layer_ != (c->gameObject().layer & 31)) UpdateFilter(*c);
    }
    if (filtersDirty_) {
        filtersDirty_ = false;
        for (Collider* c : colliders_)
            if (c->placed_) UpdateFilter(*c);
    }
    for (Rigidbody* b : bodies_) {
        if (!b->rb_) continue;
        if (b->shapeDirty_) RebuildCompound(*b);
        if (b->mass != b->appliedMass_ || b->isKinematic != b->appliedKinematic_ ||
            b->constraints != b->appliedConstraints_)
            ApplyMassAndFlags(*b);
    }
    if (movedTransforms_.empty()) return;
    // Transform writes teleport the bodies and colliders of the moved objects and their descendants.
    std::vector<Ref<Transform>> moved;
    moved.swap(movedTransforms_);
    movedIds_.clear();
    pruneMovedAt_ = kPruneMovedMin;
    bool any = false;
    for (auto& r : moved) {
        Transform* t = r.get();
        if (!t) continue;
        ForEachInSubtree(*t, [&](GameObject& g) {
            for (const auto& comp : g.components()) {
                if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->rb_) {
                    b->poseDirty_ = true;
                    any = true;
                } else if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->placed_) {
                    c->poseDirty_ = true;
                    any = true;
                }
            }
        });
    }
    if (!any) return;
    bool nestingChanged = false;
    for (Rigidbody* b : bodies_) {
        if (!b->poseDirty_) continue;
        b->poseDirty_ = false;
        nestingChanged |= FindParentBody(*b); // the write may have been a new parent
        Teleport(*b);
    }
    if (nestingChanged) SortNested();
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        if (!c->poseDirty_) continue;
        c->poseDirty_ = false;
        if (!c->placed_) continue;
        Transform& t = c->transform();
        Vector3 scale = t.lossyScale();
        btTransform world = PoseOf(t) * btTransform(btQuaternion::getIdentity(),
                                                    ToBt(Vector3::Scale(c->shapeCenter(), scale)));
        if (!(scale == c->scale_) || !c->shape_) {
            Rigidbody* b = c->body_;
            Unplace(*c);
            Place(*c);
            if (b && b->shapeDirty_) RebuildCompound(*b);
            continue;
        }
        if (Rigidbody* b = c->body_) {
            float l[7];
            LocalPose(*c, *b, world, l);
            if (std::equal(l, l + 7, c->local_)) continue;
            std::copy(l, l + 7, c->local_);
            if (c->object_) {
                FollowBody(*b);
            } else if (b->rb_->getCollisionShape() != b->compound_.get()) {
                RebuildCompound(*b); // no longer at the body's origin
            } else if (c->childIndex_ >= 0) {
                btTransform local(btQuaternion(l[3], l[4], l[5], l[6]), btVector3(l[0], l[1], l[2]));
                b->compound_->updateChildTransform(c->childIndex_, local, true);
                Wake(*b);
                world_->updateSingleAabb(b->rb_.get());
            }
        } else if (c->object_) {
            WakeTouching(c->object_.get());
            c->object_->setWorldTransform(world);
            c->object_->setInterpolationWorldTransform(world);
            world_->updateSingleAabb(c->object_.get());
        }
    }
}

// ------------------------------------------------------------------------------------------ joints

void PhysicsWorld::RemoveConstraint(Joint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    j.builtA_ = j.builtB_ = nullptr;
}

void PhysicsWorld::SyncJoints(double step) {
    for (Joint* j : std::vector<Joint*>(joints_)) {
        if (j->broken_) continue;
        if (j->breakForce <= 0.f) {
            // A zero break force gives way at the first step.
            RemoveConstraint(*j);
            j->broken_ = true;
            Destroy(j);
            continue;
        }
        Rigidbody* a = j->gameObject().GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        bool ready = a && a->rb_ && (!j->connectedBody.id() || (b && b->rb_));
        if (!ready || a == b) {
            RemoveConstraint(*j);
            continue;
        }
        if (!j->configured_) {
            j->configured_ = true;
            if (j->autoConfigureConnectedAnchor) {
                btVector3 anchorWorld = ToBt(j->transform().TransformPoint(j->anchor));
                j->connectedAnchor = b ? FromBt(BodyWorld(*b).inverse() * anchorWorld) : FromBt(anchorWorld);
            }
        }
        if (dynamic_cast<SpringJoint*>(j)) { // integrated by ApplySprings
            j->builtA_ = a;
            j->builtB_ = b;
            continue;
        }
        std::vector<float> sig{static_cast<float>(j->connectedBody.id().index),
                               j->anchor.x,
                               j->anchor.y,
                               j->anchor.z,
                               j->connectedAnchor.x,
                               j->connectedAnchor.y,
                               j->connectedAnchor.z};
        if (auto* h = dynamic_cast<HingeJoint*>(j)) {
            sig.insert(sig.end(), {h->axis.x, h->axis.y, h->axis.z, h->useLimits ? 1.f : 0.f, h->limits.min,
                                   h->limits.max});
        }
        if (!j->constraint_ || sig != j->builtSignature_ || j->builtA_ != a || j->builtB_ != b) {
            RemoveConstraint(*j);
            j->builtSignature_ = sig;
            BuildConstraint(*j);
        }
        if (j->constraint_) {
            float threshold =
                std::isfinite(j->breakForce) ? j->breakForce * static_cast<float>(step) : SIMD_INFINITY;
            j->constraint_->setBreakingImpulseThreshold(threshold);
        }
    }
    UpdateJoins();
}

void PhysicsWorld::BuildConstraint(Joint& j) {
    Rigidbody* a = j.gameObject().GetComponent<Rigidbody>();
    Rigidbody* b = j.connectedBody.get();
    btRigidBody& ra = *a->rb_;
    btRigidBody& rbB = b ? *b->rb_ : btTypedConstraint::getFixedBody();
    btTransform wa = BodyWorld(*a);
    btTransform wb = b ? BodyWorld(*b) : btTransform::getIdentity();
    btVector3 anchorWorld = ToBt(j.transform().TransformPoint(j.anchor));
    btVector3 pivotA = wa.inverse() * anchorWorld;
    btVector3 pivotB = ToBt(j.connectedAnchor);
    if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
        btVector3 axisA = ToBt(h->axis.normalized());
        btVector3 axisB = wb.getBasis().transpose() * (wa.getBasis() * axisA);
        auto hinge = std::make_unique<btHingeConstraint>(ra, rbB, pivotA, pivotB, axisA, axisB);
        if (h->useLimits)
            hinge->setLimit(h->limits.min * SIMD_RADS_PER_DEG, h->limits.max * SIMD_RADS_PER_DEG);
        j.constraint_ = std::move(hinge);
    } else {
        // Fixed: keep the relative pose the bodies have now.
        btTransform frameA(btQuaternion::getIdentity(), pivotA);
        btTransform frameB = wb.inverse() * wa * frameA;
        j.constraint_ = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB);
    }
    world_->addConstraint(j.constraint_.get(), true);
    j.builtA_ = a;
    j.builtB_ = b;
    ra.activate(true);
    if (b) rbB.activate(true);
}

void PhysicsWorld::ApplySprings(double stepD) {
    const float h = static_cast<float>(stepD);
    for (Joint* jp : joints_) {
        auto* s = dynamic_cast<SpringJoint*>(jp);
        if (!s || s->broken_ || !s->configured_) continue;
        Rigidbody* a = s->gameObject().GetComponent<Rigidbody>();
        Rigidbody* b = s->connectedBody.get();
        if (!a || !a->rb_ || (s->connectedBody.id() && (!b || !b->rb_))) continue;
        btRigidBody& ra = *a->rb_;
        btRigidBody* rbB = b ? b->rb_.get() : nullptr;
        btVector3 pa = ToBt(s->transform().TransformPoint(s->anchor));
        btVector3 pb = rbB ? BodyWorld(*b) * ToBt(s->connectedAnchor) : ToBt(s->connectedAnchor);
        btVector3 d = pa - pb;
        float len = d.length();
        float lo = std::max(0.f, s->minDistance), hi = std::max(lo, s->maxDistance);
        float rest = std::clamp(len, lo, hi);
        if (len > 1e-9f && rest == len && hi > 0.f) continue; // slack
        btVector3 x = len > 1e-9f ? d - d / len * rest : d;
        float invA = ra.getInvMass();
        float invB = rbB ? rbB->getInvMass() : 0.f;
        if (invA + invB <= 0.f) continue;
        float meff = 1.f / (invA + invB);
        btVector3 ra_rel = pa - ra.getCenterOfMassPosition();
        btVector3 va = ra.getLinearVelocity() + ra.getAngularVelocity().cross(ra_rel);
        btVector3 vb(0, 0, 0), rb_rel(0, 0, 0);
        if (rbB) {
            rb_rel = pb - rbB->getCenterOfMassPosition();
            vb = rbB->getLinearVelocity() + rbB->getAngularVelocity().cross(rb_rel);
        }
        btVector3 vrel = va - vb;
        // Backward Euler: always stable, whatever the stiffness.
        const float k = s->spring, c = s->damper;
        btVector3 vnew = (vrel - x * (h * k / meff)) / (1.f + h * c / meff + h * h * k / meff);
        btVector3 impulse = (vnew - vrel) * meff;
        if (impulse.length2() == 0.f) continue;
        if (invA > 0.f) {
            ra.activate(true);
            ra.applyImpulse(impulse, ra_rel);
        }
        if (rbB && invB > 0.f) {
            rbB->activate(true);
            rbB->applyImpulse(-impulse, rb_rel);
        }
    }
}

// -------------------------------------------------------------------------------------------- step

void PhysicsWorld::PhysicsStep(double stepD) {
    lastStep_ = stepD;
    const float dt = static_cast<float>(stepD);
    Sync();
    SyncJoints(stepD);
    for (ConstantForce* cf : constantForces_) {
        Rigidbody* b = cf->gameObject().GetComponent<Rigidbody>();
        if (!b || !b->rb_ || b->isKinematic) continue;
        b->AddForce(cf->force);
        b->AddRelativeForce(cf->relativeForce);
        b->AddTorque(cf->torque);
        b->AddRelativeTorque(cf->relativeTorque);
    }
    // Gravity and queued requests go into the velocities now, so that drag scales them as one.
    const btVector3 g = ToBt(gravity_);
    for (Rigidbody* b : bodies_) {
        if (!b->rb_) continue;
        btRigidBody& rb = *b->rb_;
        b->targeted_ = b->targetPosition_ || b->targetRotation_;
        b->tag_->reach = 0.f;
        if (b->targeted_) {
            btTransform target = rb.getWorldTransform();
            if (b->targetPosition_) target.setOrigin(ToBt(*b->targetPosition_));
            if (b->targetRotation_) target.setRotation(ToBt(*b->targetRotation_));
            if (b->isKinematic) {
                const btTransform& from = rb.getWorldTransform();
                b->tag_->reach = (target.getOrigin() - from.getOrigin()).length() +
                                 from.getRotation().angleShortestPath(target.getRotation()) * Radius(rb);
            }
            rb.setWorldTransform(target);
            if (!b->isKinematic) {
                rb.setInterpolationWorldTransform(target);
                rb.activate(true);
            }
            b->targetPosition_.reset();
            b->targetRotation_.reset();
        }
        if (b->isKinematic) {
            b->force_ = b->accel_ = b->impulse_ = b->dv_ = Vector3::zero();
            b->torque_ = b->angAccel_ = b->angImpulse_ = b->dw_ = Vector3::zero();
            b->queued_ = false;
            continue;
        }
        HoldFrozenAxes(rb);
        if (b->queued_) rb.activate(true);
        if (!rb.isActive()) continue;
        const float invM = rb.getInvMass();
        btVector3 v = rb.getLinearVelocity();
        if (b->useGravity) v += g * dt;
        btVector3 w = rb.getAngularVelocity();
        if (b->queued_) {
            v += (ToBt(b->force_) * invM + ToBt(b->accel_)) * dt + ToBt(b->impulse_) * invM + ToBt(b->dv_);
            const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
            w += invI * ToBt(b->torque_) * dt + ToBt(b->angAccel_) * dt + invI * ToBt(b->angImpulse_) +
                 ToBt(b->dw_);
            b->force_ = b->accel_ = b->impulse_ = b->dv_ = Vector3::zero();
            b->torque_ = b->angAccel_ = b->angImpulse_ = b->dw_ = Vector3::zero();
            b->queued_ = false;
        }
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
    ApplySprings(stepD);
    for (Rigidbody* b : bodies_) {
        if (!b->rb_ || b->isKinematic) continue;
        btRigidBody& rb = *b->rb_;
        if (!rb.isActive()) {
            b->preSolveVelocity_ = Vector3::zero();
            continue;
        }
        btVector3 v = rb.getLinearVelocity() * std::max(0.f, 1.f - b->drag * dt) * rb.getLinearFactor();
        btVector3 w =
            rb.getAngularVelocity() * std::max(0.f, 1.f - b->angularDrag * dt) * rb.getAngularFactor();
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        rb.clearForces();
        b->preSolveVelocity_ = FromBt(v);
        const float spin = w.length();
        b->tag_->reach = (v.length() + (spin > 0.f ? spin * Radius(rb) : 0.f)) * dt;
    }
    const int nm = dispatcher_->getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!Responds(a, b)) {
            // Trigger contacts are rebuilt every step: Bullet would keep their deepest old point.
            if (a->isActive() || b->isActive()) m->clearManifold();
            continue;
        }
        const float base = BaseBreaking(a, b), breaking = Breaking(a, b);
        if (breaking > base) {
            // Points that slid off sideways go at the usual distance: a wider one would keep a body
            // running off a ledge standing on the old floor point.
            m->setContactBreakingThreshold(base);
            m->refreshContactPoints(a->getWorldTransform(), b->getWorldTransform());
        }
        m->setContactBreakingThreshold(breaking);
    }
    world_->stepSimulation(dt, 0, dt);
    for (Joint* j : std::vector<Joint*>(joints_)) {
        if (j->constraint_ && !j->constraint_->isEnabled()) {
            RemoveConstraint(*j);
            j->broken_ = true;
            Destroy(j);
        }
    }
    // Poses go back to the transforms: a body simulated or moved in this step writes its own; one below
    // it that was neither is carried along, as by a transform write.
    writingBack_ = true;
    for (Rigidbody* b : nested_) {
        b->prevPosition_ = b->transform().position();
        b->prevRotation_ = b->transform().rotation();
    }
    auto ownPose = [](const Rigidbody& b) { return b.isKinematic ? b.targeted_ : b.rb_->isActive(); };
    for (Rigidbody* b : bodies_) {
        if (!b->rb_) continue;
        btRigidBody& rb = *b->rb_;
        if (b->isKinematic) b->preSolveVelocity_ = FromBt(rb.getLinearVelocity());
        b->movedInStep_ = false;
        if (b->parentBody_) continue;
        Transform& t = b->transform();
        b->prevPosition_ = t.position();
        b->prevRotation_ = t.rotation();
        if (ownPose(*b)) WriteBack(*b);
    }
    // Nearest the root first, so that each sees where its ancestors went.
    for (Rigidbody* b : nested_) {
        if (ownPose(*b)) {
            WriteBack(*b);
        } else if (b->parentBody_->movedInStep_) {
            if (b->isKinematic) {
                Teleport(*b);
                b->movedInStep_ = true;
            } else {
                WriteBack(*b); // asleep: simulated, not carried
            }
        }
    }
    writingBack_ = false;
    ScanContacts();
    Dispatch();
}

// ---------------------------------------------------------------------------------------- contacts

void PhysicsWorld::ScanContacts() {
    current_.clear();
    auto wasTouching = [&](const PairKey& k) {
        auto it = std::lower_bound(previous_.begin(), previous_.end(), k,
                                   [](const Pair& p, const PairKey& key) { return p.key < key; });
        return it != previous_.end() && it->key == k && !it->trigger;
    };
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0->creationIndex() > c1->creationIndex()) std::swap(c0, c1);
            PairKey key{c0->creationIndex(), c1->creationIndex()};
            const bool trigger = c0->trigger_ || c1->trigger_;
            if (trigger) {
                if (!c0->body_ && !c1->body_) continue;
            } else {
                bool dyn0 = c0->body_ && !c0->body_->isKinematic;
                bool dyn1 = c1->body_ && !c1->body_->isKinematic;
                if (!dyn0 && !dyn1) continue;
            }
            // Triggers need overlap. A collision also touches where the solver stopped a body at a point
            // ahead (it arrived there in this step), and keeps touching while a point lasts at Bullet's
            // breaking distance (not the wider one of a fast pair).
            bool touching =
                pt.getDistance() <= 0.f ||
                (!trigger &&
                 (pt.m_appliedImpulse > 0.f ||
                  (wasTouching(key) && pt.getDistance() <= BaseBreaking(m->getBody0(), m->getBody1()))));
            if (!touching) continue;
            current_.push_back(Pair{key, c0, c1, trigger});
        }
    }
    std::sort(current_.begin(), current_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                   current_.end());
}

namespace {

enum class Phase { Enter, Stay, Exit };

void Deliver(Collider& self, Collider& other, bool trigger, Phase phase, const Ref<Collider>& selfRef,
             const Ref<Collider>& otherRef) {
    std::vector<Ref<Behaviour>> recipients;
    auto collect = [&](GameObject& g) {
        if (!g.activeInHierarchy() || g.isRemoving()) return;
        for (const auto& c : g.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isRemoving())
                recipients.emplace_back(b);
    };
    collect(self.gameObject());
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->gameObject() != &self.gameObject()) collect(body->gameObject());
    Contact contact;
    if (!trigger) {
        contact.collider = &other;
        contact.rigidbody = other.attachedRigidbody();
        Vector3 vs = body ? body->preSolveVelocity() : Vector3::zero();
        Vector3 vo = contact.rigidbody ? contact.rigidbody->preSolveVelocity() : Vector3::zero();
        contact.relativeVelocity = vs - vo;
    }
    static const char* const kTrigger[] = {"trigger enter", "trigger stay", "trigger exit"};
    static const char* const kCollision[] = {"collision enter", "collision stay", "collision exit"};
    const char* name = (trigger ? kTrigger : kCollision)[static_cast<int>(phase)];
    for (auto& r : recipients) {
        Behaviour* b = r.get();
        // Either side may have gone in an earlier call.
        if (!b || !selfRef || !otherRef || !b->gameObject().activeInHierarchy()) continue;
        Engine::Guard(b, name, [&] {
            if (trigger) {
                if (phase == Phase::Enter) b->OnTriggerBegin(other);
                if (phase == Phase::Stay) b->OnTriggerHold(other);
                if (phase == Phase::Exit) b->OnTriggerEnd(other);
            } else {
                if (phase == Phase::Enter) b->OnContactBegin(contact);
                if (phase == Phase::Stay) b->OnContactHold(contact);
                if (phase == Phase::Exit) b->OnContactEnd(contact);
            }
        });
    }
}

} // namespace

void PhysicsWorld::Dispatch() {
    struct Event {
        Pair pair;
        Phase phase;
    };
    std::vector<Event> events;
    events.reserve(current_.size() + 4);
    size_t i = 0, j = 0;
    auto alive = [](const Ref<Collider>& r) {
        Collider* c = r.get();
        return c && c->isLive() && c->registered_;
    };
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            // Gone: an exit only when both colliders are still there and switched on.
            if (alive(previous_[i].a) && alive(previous_[i].b)) events.push_back({previous_[i], Phase::Exit});
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            events.push_back({current_[j], Phase::Enter});
            ++j;
        } else {
            if (current_[j].trigger == previous_[i].trigger) {
                events.push_back({current_[j], Phase::Stay});
            } else {
                // The trigger flag changed while touching: one kind of contact ends, the other begins.
                events.push_back({previous_[i], Phase::Exit});
                events.push_back({current_[j], Phase::Enter});
            }
            ++i;
            ++j;
        }
    }
    previous_.swap(current_);
    for (Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? e.pair.a : e.pair.b;
            const Ref<Collider>& otherRef = side == 0 ? e.pair.b : e.pair.a;
            Collider* self = selfRef.get();
            Collider* other = otherRef.get();
            if (!self || !other) break;
            Deliver(*self, *other, e.pair.trigger, e.phase, selfRef, otherRef);
        }
    }
}

// ------------------------------------------------------------------------------------------ queries

namespace {

bool QueryAccepts(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    auto* tag =
        static_cast<ObjectTag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!tag || !(tag->group & mask)) return false;
    return triggers || !tag->trigger;
}

bool ColliderAccepts(const Collider* c, uint32_t mask, bool triggers) {
    return c && (mask >> (c->gameObject().layer & 31) & 1u) && (triggers || !c->isTrigger);
}

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, bool hitTriggers) {
    if (direction.sqrMagnitude() == 0.f || !(maxDistance > 0.f)) return false;
    Sync();
    world_->updateAabbs();
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + direction.normalized() * reach);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        const PhysicsWorld* self = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        Collider* collider = nullptr;
        int triangle = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryAccepts(proxy, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = self->ColliderOf(r.m_collisionObject, index);
            if (!ColliderAccepts(c, mask, triggers)) return m_closestHitFraction;
            collider = c;
            auto* tag = static_cast<ObjectTag*>(r.m_collisionObject->getUserPointer());
            triangle =
                tag && tag->collider && dynamic_cast<MeshCollider*>(tag->collider) && r.m_localShapeInfo
                    ? r.m_localShapeInfo->m_triangleIndex
                    : 0;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to);
    cb.self = this;
    cb.mask = static_cast<uint32_t>(layerMask);
    cb.triggers = hitTriggers;
    world_->rayTest(from, to, cb);
    if (!cb.collider || !cb.hasHit()) return false;
    if (hit) {
        *hit = RaycastHit{};
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        hit->distance = cb.m_closestHitFraction * reach;
        hit->collider = cb.collider;
        hit->rigidbody = cb.collider->attachedRigidbody();
        hit->triangleIndex = cb.triangle;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   bool includeTriggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0.f)) return out;
    Sync();
    world_->updateAabbs();
    btSphereShape sphere(std::max(radius, 1e-6f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        std::vector<Collider*>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryAccepts(proxy, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0.f) return 0;
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
            Collider* c = ColliderOfWrapper(other);
            if (ColliderAccepts(c, mask, triggers)) out->push_back(c);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = static_cast<uint32_t>(layerMask);
    cb.triggers = includeTriggers;
    cb.out = &out;
    world_->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->creationIndex() < b->creationIndex(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {
[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"physics", 100, [](Engine& e) -> std::unique_ptr<EngineModule> {
                             return std::make_unique<PhysicsWorld>(e);
                         }});
} // namespace

} // namespace platform
