#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "platform/core/JsonRead.h"
#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

using namespace physics_internal;

namespace {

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
        ForEachManifold(*this, [](btPersistentManifold* m) {
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (m->getNumContacts() == 0 || m->getContactBreakingThreshold() <= BaseBreaking(a, b)) return;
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
        });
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
            if (factor[i] == 0.f || factor[j] == 0.f) {
                held[i][j] = 0.f;
                continue;
            }
            float v = inv[i][j];
            for (int p = 0; p < n; ++p)
                for (int q = 0; q < n; ++q)
                    v -= inv[i][frozen[p]] * k[p][q] * inv[frozen[q]][j];
            held[i][j] = v;
        }
    // Bullet offers no setter; the body is ours and not const.
    const_cast<btMatrix3x3&>(rb.getInvInertiaTensorWorld()) = held;
}

uint64_t IdKey(ObjectId id) {
    return (uint64_t(id.generation) << 32) | id.index;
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
    for (Collider* c : colliders_.Items())
        Forget(*c);
    for (Rigidbody* b : bodies_.Items())
        Forget(*b);
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->module<PhysicsWorld>() : nullptr;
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
        colliders_.Insert(&c);
        structureDirty_ = true;
        return;
    }
    Forget(c);
}

void PhysicsWorld::Forget(Collider& c) {
    if (!c.registered_) return;
    Unplace(c);
    c.registered_ = false;
    colliders_.Erase(&c);
}

void PhysicsWorld::BodyLive(Rigidbody& b, bool live) {
    if (live) {
        if (b.registered_) return;
        b.registered_ = true;
        bodies_.Insert(&b);
        structureDirty_ = true;
        return;
    }
    Forget(b);
}

void PhysicsWorld::Forget(Rigidbody& b) {
    if (!b.registered_) return;
    RemoveBody(b);
    b.registered_ = false;
    bodies_.Erase(&b);
    // Nothing may point at it until the next placement looks again. Every body below another is in
    // the nested list.
    b.parentBody_ = nullptr;
    EraseItem(nested_, &b);
    for (Rigidbody* o : std::vector<Rigidbody*>(nested_)) {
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

// -------------------------------------------------------------------------------------------- step

void PhysicsWorld::PhysicsStep(double stepD) {
    lastStep_ = stepD;
    const float dt = static_cast<float>(stepD);
    Sync();
    SyncJoints(stepD);
    ApplyConstantForces();
    if (joints_.empty()) {
        // Each body on its own: both in one walk.
        for (Rigidbody* b : bodies_) {
            FoldQueuedMotion(*b, dt);
            ApplyDrag(*b, dt);
        }
    } else {
        FoldQueuedMotion(dt);
        ApplySprings(stepD);
        ApplyDrag(dt);
    }
    // After every body's own move, so a rider goes with its mover whichever of them was made first.
    for (const Carry& c : carries_)
        CarryRiders(*c.mover, c.displacement);
    carries_.clear();
    PrepareManifolds();
    world_->stepSimulation(dt, 0, dt);
    RemoveBrokenJoints();
    WriteBackPoses();
    contacts_.Scan(*dispatcher_);
    contacts_.Dispatch();
}

void PhysicsWorld::ApplyConstantForces() {
    for (ConstantForce* cf : constantForces_) {
        Rigidbody* b = cf->gameObject().GetComponent<Rigidbody>();
        if (!b || !b->rb_ || b->isKinematic) continue;
        b->AddForce(cf->force);
        b->AddRelativeForce(cf->relativeForce);
        b->AddTorque(cf->torque);
        b->AddRelativeTorque(cf->relativeTorque);
    }
}

// Kinematic targets go to the poses; gravity and queued requests go into the velocities now, so that drag
// scales them as one.
void PhysicsWorld::FoldQueuedMotion(float dt) {
    for (Rigidbody* b : bodies_)
        FoldQueuedMotion(*b, dt);
}

void PhysicsWorld::FoldQueuedMotion(Rigidbody& body, float dt) {
    Rigidbody* b = &body;
    if (!b->rb_) return;
    const btVector3 g = ToBt(gravity_);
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
            if (!nested_.empty()) carries_.push_back({b, target * from.inverse()});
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
        return;
    }
    HoldFrozenAxes(rb);
    if (b->queued_) rb.activate(true);
    if (!rb.isActive()) return;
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

// Drag scales what the fold and the springs left; the velocity the solver starts from is kept for the
// contacts, and the reach for the speculative contacts.
void PhysicsWorld::ApplyDrag(float dt) {
    for (Rigidbody* b : bodies_)
        ApplyDrag(*b, dt);
}

void PhysicsWorld::ApplyDrag(Rigidbody& body, float dt) {
    Rigidbody* b = &body;
    if (!b->rb_ || b->isKinematic) return;
    btRigidBody& rb = *b->rb_;
    if (!rb.isActive()) {
        b->preSolveVelocity_ = Vector3::zero();
        return;
    }
    btVector3 v = rb.getLinearVelocity() * std::max(0.f, 1.f - b->drag * dt) * rb.getLinearFactor();
    btVector3 w = rb.getAngularVelocity() * std::max(0.f, 1.f - b->angularDrag * dt) * rb.getAngularFactor();
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    rb.clearForces();
    b->preSolveVelocity_ = FromBt(v);
    const float spin = w.length();
    b->tag_->reach = (v.length() + (spin > 0.f ? spin * Radius(rb) : 0.f)) * dt;
}

// Each pair keeps its points out to the distance it can close in the coming step; trigger pairs start
// afresh.
void PhysicsWorld::PrepareManifolds() {
    ForEachManifold(*dispatcher_, [](btPersistentManifold* m) {
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!Responds(a, b)) {
            // Trigger contacts are rebuilt every step: Bullet would keep their deepest old point.
            if (a->isActive() || b->isActive()) m->clearManifold();
            return;
        }
        const float base = BaseBreaking(a, b), breaking = Breaking(a, b);
        if (breaking > base) {
            // Points that slid off sideways go at the usual distance: a wider one would keep a body
            // running off a ledge standing on the old floor point.
            m->setContactBreakingThreshold(base);
            m->refreshContactPoints(a->getWorldTransform(), b->getWorldTransform());
        }
        m->setContactBreakingThreshold(breaking);
    });
}

void PhysicsWorld::RemoveBrokenJoints() {
    for (Joint* j : std::vector<Joint*>(joints_)) {
        if (j->constraint_ && !j->constraint_->isEnabled()) {
            RemoveConstraint(*j);
            j->broken_ = true;
            Destroy(j);
        }
    }
}

// Dynamic bodies directly below a kinematic body ride its kinematic move: they take the same
// displacement before the simulation adds their own motion, as a transform write of the mover would.
void PhysicsWorld::CarryRiders(const Rigidbody& mover, const btTransform& displacement) {
    for (Rigidbody* n : nested_) {
        if (n->parentBody_ != &mover || n->isKinematic || !n->rb_) continue;
        btRigidBody& rb = *n->rb_;
        const btTransform pose = displacement * rb.getWorldTransform();
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
        world_->updateSingleAabb(&rb);
    }
}

void PhysicsWorld::WriteBackPoses() {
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
}

namespace {
[[maybe_unused]] const bool registered =
    ModuleRegistry::Add({"physics", ModuleOrder::Physics, [](Engine& e) -> std::unique_ptr<EngineModule> {
                             return std::make_unique<PhysicsWorld>(e);
                         }});
} // namespace

} // namespace platform
