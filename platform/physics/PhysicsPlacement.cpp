/*
 * Carries scene components into Bullet objects and poses back out. Sync runs the way in: it places
 * new or re-parented bodies and colliders, then applies changed fields, then moved transforms, and
 * the later stages skip what is not placed. A solid collider on a body becomes a child shape of
 * that body, while triggers and colliders without a body own a collision object. Shape changes are
 * gathered in shapeDirty_ and settled by RebuildCompound, which ends in ApplyMassAndFlags.
 * WriteBack runs the way out.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// Keeping Bullet's objects in step with the components: placing colliders and bodies, field changes,
// transform writes and the poses written back after a step.
namespace platform {

using namespace physics_internal;

namespace {

// Uses its own stack, so deep hierarchies do not recurse. A parent is visited before its children,
// but siblings come last first, so callers that need creation order must sort.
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

// Scale is left out because a Bullet transform is rigid; it goes into the shape and the centre
// offset.
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Shapes take sizes without sign, while the centre offset keeps it: scale -2 on x doubles the
// shape, and a centre at x 1 lands at -2.
Vector3 AbsScale(const Vector3& s) {
    return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

} // namespace

// Reads the Transform, not the Bullet body, so it includes writes that Sync has not passed on yet.
btTransform PhysicsWorld::BodyWorld(const Rigidbody& b) const {
    return PoseOf(b.transform());
}

void PhysicsWorld::Wake(Rigidbody& b) {
    if (b.rb_ && !b.isKinematic) b.rb_->activate(true);
}

// Finds neighbours through the existing contact manifolds, so it has to run before the object is
// removed or loses its contacts.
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

// An object with its own collider answers from its tag. A body answers from its shape: the single
// direct shape, or the compound's child at childIndex, with null for an index out of range.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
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
    // An object has a broadphase handle only while it is in a world, so objects not yet added are
    // skipped.
    if (object && object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(object);
}

// Keeps the address of the object's layer and the layer applied beside the list slot, so Sync can
// compare them without touching the collider. Has to be called when placed_ or layer_ changes; an
// unplaced collider gets an empty watch, so no address of its object is kept.
void PhysicsWorld::WatchLayer(Collider& c) {
    if (c.slot_ == CreationList<Collider, LayerWatch>::kNone) return;
    colliders_.extra(&c) = c.placed_ ? LayerWatch{&c.gameObject().layer, c.layer_} : LayerWatch{};
}

void PhysicsWorld::UpdateFilter(Collider& c) {
    // The mask keeps the shift below within 32 bits: layer 33 becomes 1.
    c.layer_ = c.gameObject().layer & 31;
    WatchLayer(c);
    if (c.object_) {
        c.tag_->group = 1u << c.layer_;
        c.tag_->mask = LayerRow(c.layer_);
        RefreshProxy(c.object_.get());
    }
    // A solid collider on a body has no object of its own, so its layer counts through the body's
    // tag.
    if (c.body_ && !c.trigger_) UpdateBodyFilter(*c.body_);
}

// The body's pair filter: the layers of its solid colliders and the layers those collide with.
void PhysicsWorld::FillBodyFilter(Rigidbody& b) {
    b.tag_->group = 0;
    b.tag_->mask = 0;
    // The filter is a union: solids on layers 0 and 3 give group 1 | 8 = 9. A body without solids
    // keeps 0 for both.
    for (Collider* c : b.solids_) {
        b.tag_->group |= 1u << c->layer_;
        b.tag_->mask |= LayerRow(c->layer_);
    }
    b.tag_->hasSolids = !b.solids_.empty();
    b.tag_->dynamicBody = !b.isKinematic;
}

void PhysicsWorld::UpdateBodyFilter(Rigidbody& b) {
    // Without a tag the body is not built yet; ApplyMassAndFlags fills the filter when it is.
    if (!b.tag_) return;
    FillBodyFilter(b);
    RefreshProxy(b.rb_.get());
}

// Writes seven floats: position x, y, z, then rotation x, y, z, w. world is the pose of the
// collider's shape centre.
void PhysicsWorld::LocalPose(const Collider& c, const Rigidbody& body, const btTransform& world,
                             float* out) const {
    if (&c.gameObject() == &body.gameObject()) {
        // Exact for a collider on the body's own object: only its centre offsets it.
        Vector3 o = Vector3::Scale(c.shapeCenter(), c.scale_);
        // Going through an inverse could leave tiny rounding errors here and fail the exact
        // identity test in RebuildCompound.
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

// Attaches an unplaced collider to the nearest built body at or above it. A solid there joins
// solids_ and marks the body for a rebuild the caller must see to; otherwise the collider gets its
// own object, added to the world now or, when later is given, queued for AddSpread.
void PhysicsWorld::Place(Collider& c, std::vector<Collider*>* later) {
    GameObject& g = c.gameObject();
    Transform& t = g.transform();
    Rigidbody* body = nullptr;
    for (Transform* p = &t; p && !body; p = p->parent())
        if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && rb->registered_ && rb->rb_) body = rb;
    c.scale_ = t.lossyScale();
    c.trigger_ = c.isTrigger;
    c.layer_ = g.layer & 31;
    // Cleared first so that entries Signature does not write compare equal in Sync.
    std::fill(std::begin(c.signature_), std::end(c.signature_), 0.f);
    c.Signature(c.signature_);
    // Set before the shape is made, so a collider with unusable geometry still has its signature
    // watched and is tried again when it changes.
    c.placed_ = true;
    WatchLayer(c);
    c.body_ = body;
    c.shape_ = c.MakeShape(AbsScale(c.scale_), body != nullptr || c.isTrigger);
    if (!c.shape_) {
        Debug::Warning("Collider of \"" + g.Path() + "\" has unusable geometry and takes no part in physics",
                       &c);
        c.body_ = nullptr;
        return;
    }
    // Contacts and ColliderOf find the collider through this pointer when its shape sits inside a
    // body.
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
    // The trigger still reports overlaps, but the solver does not push anything because of it.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        // A trigger on a body is its own object that follows the body.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Kept awake so that its pairs are still tested while the other object sleeps.
        o.setActivationState(DISABLE_DEACTIVATION);
        InsertOrdered(body->triggers_, &c);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Marked asleep, so Bullet can skip its pair with a body that sleeps too.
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
    // Smallest number of bits covering n. For 6 colliders it is 3, i from 0 to 7 gives r 0, 4, 2,
    // 6, 1, 5, 3, 7, and dropping 6 and 7 leaves the order 0, 4, 2, 1, 5, 3. An empty list gives
    // one round, which is skipped.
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

// Undoes Place and does nothing on an unplaced collider. The object and the body let go of the
// shape before it is freed at the end.
void PhysicsWorld::Unplace(Collider& c) {
    if (!c.placed_) return;
    c.placed_ = false;
    WatchLayer(c);
    if (c.object_) {
        // Bodies resting on the object must wake while their contacts with it still exist.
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

// Creates the body with an empty compound. Its colliders are attached later, and shapeDirty_ makes
// the rebuild follow.
void PhysicsWorld::BuildBody(Rigidbody& b) {
    b.compound_ = std::make_unique<btCompoundShape>(false);
    b.tag_ = std::make_unique<ObjectTag>();
    b.tag_->body = &b;
    b.tag_->breaking = gContactBreakingThreshold;
    // Mass and inertia are placeholders that ApplyMassAndFlags replaces. There is no motion state,
    // so poses are read from the world transform.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound_.get(), btVector3(1, 1, 1));
    b.rb_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b.rb_;
    rb.setUserPointer(b.tag_.get());
    rb.setWorldTransform(BodyWorld(b));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    // Without the flag Bullet would set the world's gravity on the body each time it is added, and
    // it is added again on mass, constraint and shape changes.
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
    // Set after ApplyMassAndFlags because that call sets the factors, which zero the frozen axes.
    // The pending values hold what RemoveBody saved, so a body taken out and built again goes on
    // moving.
    rb.setLinearVelocity(ToBt(b.pendingVelocity_) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBt(b.pendingAngularVelocity_) * rb.getAngularFactor());
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.rb_) return;
    // Constraints refer to the Bullet body, so they go before it.
    for (Joint* j : joints_)
        if (j->builtA_ == &b || j->builtB_ == &b) RemoveConstraint(*j);
    joins_.erase(std::remove_if(joins_.begin(), joins_.end(),
                                [&](const auto& p) { return p.first == &b || p.second == &b; }),
                 joins_.end());
    b.pendingVelocity_ = FromBt(b.rb_->getLinearVelocity());
    b.pendingAngularVelocity_ = FromBt(b.rb_->getAngularVelocity());
    WakeTouching(b.rb_.get());
    // A copy, because Unplace erases from triggers_.
    for (Collider* c : std::vector<Collider*>(b.triggers_))
        Unplace(*c);
    // Detached from the body first so that Unplace doesn't rebuild the compound for each.
    std::vector<Collider*> solids;
    solids.swap(b.solids_);
    if (b.rb_->isInWorld()) world_->removeRigidBody(b.rb_.get());
    for (Collider* c : solids) {
        // With no body set, Unplace just frees the shape. The collider stays unplaced until it is
        // placed again, on another body or as static.
        c->body_ = nullptr;
        Unplace(*c);
    }
    b.rb_.reset();
    b.compound_.reset();
    b.tag_.reset();
}

// Builds the body's shape anew from solids_ and their local poses. The body leaves the world
// meanwhile, and ApplyMassAndFlags puts it back.
void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    if (!b.rb_) return;
    btRigidBody& rb = *b.rb_;
    if (rb.isInWorld()) {
        // What rested on the old shape must notice the new one.
        WakeTouching(&rb);
        world_->removeRigidBody(&rb);
    }
    // The argument turns on a bounding box tree over the children, here from nine colliders up.
    auto compound = std::make_unique<btCompoundShape>(b.solids_.size() > 8);
    for (size_t i = 0; i < b.solids_.size(); ++i) {
        Collider& c = *b.solids_[i];
        btTransform local(btQuaternion(c.local_[3], c.local_[4], c.local_[5], c.local_[6]),
                          btVector3(c.local_[0], c.local_[1], c.local_[2]));
        compound->addChildShape(local, c.shape_.get());
        // Sync uses this index to move one child in place, so it has to match the order in
        // solids_.
        c.childIndex_ = static_cast<int>(i);
    }
    // This frees the old compound while the body may still point at it, so the body's shape must
    // not be read before setCollisionShape below.
    b.compound_ = std::move(compound);
    // A single shape at the body's origin goes in directly: Bullet's compound path costs per pair.
    const bool direct = b.solids_.size() == 1 && std::equal(b.solids_[0]->local_, b.solids_[0]->local_ + 7,
                                                            std::begin({0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}));
    rb.setCollisionShape(direct ? b.solids_[0]->shape_.get() : b.compound_.get());
    b.tag_->only = direct ? b.solids_[0] : nullptr;
    b.tag_->breaking = b.solids_.empty()
                           ? gContactBreakingThreshold
                           : rb.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold);
    b.shapeDirty_ = false;
    b.appliedMass_ = -1.f; // inertia follows the shape
    ApplyMassAndFlags(b);
}

// Applies mass, kinematic state and frozen axes together. The body is taken out and added again
// because Bullet sorts bodies into static and moving ones, and takes their filter, when they are
// added.
void PhysicsWorld::ApplyMassAndFlags(Rigidbody& b) {
    btRigidBody& rb = *b.rb_;
    if (rb.isInWorld()) world_->removeRigidBody(&rb);
    // A mass of 0 would mean an immovable body to Bullet, so small values are raised to the
    // minimum.
    const float m = std::max(b.mass, Rigidbody::kMinMass);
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
            // Without colliders the body turns like a solid cube of side 1: m * (1 + 1) / 12 = m /
            // 6.
            inertia = btVector3(m, m, m) / 6.f;
        } else {
            // The mass is split evenly between the colliders, whatever their sizes.
            const float share = m / static_cast<float>(n);
            for (Collider* c : b.solids_) {
                btVector3 li;
                c->shape_->calculateLocalInertia(share, li);
                btMatrix3x3 r(btQuaternion(c->local_[3], c->local_[4], c->local_[5], c->local_[6]));
                btVector3 d(c->local_[0], c->local_[1], c->local_[2]);
                for (int i = 0; i < 3; ++i) {
                    // The diagonal of the rotated inertia. Bullet keeps three values per body, so
                    // the terms off the diagonal are dropped.
                    float v = 0;
                    for (int j = 0; j < 3; ++j)
                        v += r[i][j] * r[i][j] * li[j];
                    // The offset adds share times the squared distance from the axis: share 2 at
                    // (0,3,0) adds 18 to x and z, and 0 to y.
                    inertia[i] += v + share * (d.length2() - d[i] * d[i]);
                }
            }
        }
        // Setting mass 0 for a kinematic body also marks it static, so both flags are cleared on
        // the way back.
        rb.setCollisionFlags(rb.getCollisionFlags() &
                             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        rb.setMassProps(m, inertia);
        // The state has to be forced: activate alone does not leave DISABLE_DEACTIVATION, and the
        // body could not sleep again.
        if (b.appliedKinematic_ || rb.getActivationState() == DISABLE_DEACTIVATION)
            rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.setLinearFactor(lf);
    rb.setAngularFactor(af);
    // Speed already held along a newly frozen axis is removed, or the body would keep drifting
    // along it.
    rb.setLinearVelocity(rb.getLinearVelocity() * lf);
    rb.setAngularVelocity(rb.getAngularVelocity() * af);
    rb.updateInertiaTensor();
    // Stores the field, not the raised m: with mass 0, Sync would otherwise see a difference at
    // every call and add the body again.
    b.appliedMass_ = b.mass;
    b.appliedKinematic_ = b.isKinematic;
    b.appliedConstraints_ = b.constraints;
    FillBodyFilter(b);
    world_->addRigidBody(&rb, static_cast<int>(b.tag_->group), static_cast<int>(b.tag_->mask));
}

// Moves the trigger objects of the body by their stored local poses. Solids need nothing, as they
// are part of the body's shape.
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

// Moves the body to its Transform's pose and keeps its velocity. Neighbours are woken first, so
// that what rested on it can fall.
void PhysicsWorld::Teleport(Rigidbody& b) {
    btRigidBody& rb = *b.rb_;
    btTransform pose = BodyWorld(b);
    WakeTouching(&rb);
    rb.setWorldTransform(pose);
    // Both poses are set, so Bullet does not take the jump for motion.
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

// Looks for the nearest built body strictly above this one and returns whether it differs from the
// one stored, so callers know when nested_ needs sorting.
bool PhysicsWorld::FindParentBody(Rigidbody& b) {
    Rigidbody* found = nullptr;
    for (Transform* p = b.transform().parent(); p && !found; p = p->parent())
        if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && rb->registered_ && rb->rb_)
            found = rb;
    const bool changed = found != b.parentBody_;
    b.parentBody_ = found;
    return changed;
}

// Lists bodies below other bodies, shallowest first: with A above B above C, B has depth 1 and C
// depth 2, and A is not listed. The stable sort keeps the order of bodies_ within a depth.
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
    // Bodies come first, because the searches for a collider's body accept one only when its rb_
    // exists.
    for (Rigidbody* b : bodies_)
        if (!b->rb_) BuildBody(*b);
    std::vector<Collider*> objects;
    for (Collider* c : colliders_.Items()) {
        Rigidbody* want = nullptr;
        for (Transform* p = &c->transform(); p && !want; p = p->parent())
            if (auto* rb = p->gameObject().GetComponent<Rigidbody>(); rb && rb->registered_ && rb->rb_)
                want = rb;
        // Nothing to do when the collider sits on the right body. One without a shape and without
        // a body above it is left alone too, so its warning is not repeated here.
        if (c->placed_ && want == c->body_ && (c->shape_ || !want)) continue;
        Unplace(*c);
        Place(*c, &objects);
    }
    AddSpread(objects);
    for (Rigidbody* b : bodies_) {
        // Done after the colliders are attached, so a body that gained several is rebuilt once for
        // them.
        if (b->shapeDirty_) RebuildCompound(*b);
        FindParentBody(*b);
    }
    SortNested();
}

// Brings Bullet up to date with the components, and costs little when nothing changed. Structure
// comes first, as the later passes need bodies and colliders to be placed.
void PhysicsWorld::Sync() {
    colliders_.Tidy();
    bodies_.Tidy();
    if (structureDirty_) PlaceStructure();
    // Direct field writes: trigger flag and geometry are compared only after some collider field was
    // written; the layer, a field of the object, in every sync.
    const uint64_t writes = ShapeFieldWrites().load(std::memory_order_relaxed);
    // One counter covers the shape fields of all colliders, so a single write has every placed
    // collider compared once.
    if (writes != shapeWritesSeen_) {
        shapeWritesSeen_ = writes;
        float sig[Collider::kSignature];
        for (Collider* c : colliders_) {
            if (!c->placed_) continue;
            std::fill(std::begin(sig), std::end(sig), 0.f);
            c->Signature(sig);
            if (c->trigger_ != c->isTrigger || !std::equal(std::begin(sig), std::end(sig), c->signature_)) {
                // Remembered here because Unplace clears body_. If the collider lands on another
                // body, the loop over bodies_ below rebuilds that one.
                Rigidbody* b = c->body_;
                Unplace(*c);
                Place(*c);
                if (b && b->shapeDirty_) RebuildCompound(*b);
                continue;
            }
            if (c->layer_ != (c->gameObject().layer & 31)) UpdateFilter(*c);
        }
    } else {
        // No shape field was written, so reading the watches is enough. An empty watch has a null
        // layer and is passed over.
        colliders_.ForEachSlot([&](Collider* c, const LayerWatch& w) {
            if (w.layer && w.applied != (*w.layer & 31)) UpdateFilter(*c);
        });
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
    // The list is taken over whole, so writes made from here on are queued for the next call.
    moved.swap(movedTransforms_);
    movedIds_.clear();
    pruneMovedAt_ = kPruneMovedMin;
    bool any = false;
    std::vector<Collider*> movedColliders;
    for (auto& r : moved) {
        Transform* t = r.get();
        if (!t) continue;
        ForEachInSubtree(*t, [&](GameObject& g) {
            for (const auto& comp : g.components()) {
                if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->rb_) {
                    b->poseDirty_ = true;
                    any = true;
                } else if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->placed_) {
                    // An object can be reached twice, through its own entry and through a moved
                    // parent; the flag keeps it from being listed twice.
                    if (!c->poseDirty_) movedColliders.push_back(c);
                    c->poseDirty_ = true;
                    any = true;
                }
            }
        });
    }
    if (!any) return;
    bool nestingChanged = false;
    // Bodies move before colliders, because FollowBody places triggers from the Bullet body's
    // pose.
    for (Rigidbody* b : bodies_) {
        if (!b->poseDirty_) continue;
        b->poseDirty_ = false;
        nestingChanged |= FindParentBody(*b); // the write may have been a new parent
        Teleport(*b);
    }
    if (nestingChanged) SortNested();
    // In creation order, as every walk over the colliders.
    std::sort(movedColliders.begin(), movedColliders.end(),
              [](const Collider* a, const Collider* b) { return a->creationIndex() < b->creationIndex(); });
    for (Collider* c : movedColliders) {
        if (!c->poseDirty_) continue;
        c->poseDirty_ = false;
        if (!c->placed_) continue;
        Transform& t = c->transform();
        Vector3 scale = t.lossyScale();
        btTransform world = PoseOf(t) * btTransform(btQuaternion::getIdentity(),
                                                    ToBt(Vector3::Scale(c->shapeCenter(), scale)));
        // The scale is built into the shape, so a new scale needs a new shape. A collider without
        // a shape gets another try.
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
            // A collider that moved along with its body keeps its local pose and needs no work.
            if (std::equal(l, l + 7, c->local_)) continue;
            std::copy(l, l + 7, c->local_);
            if (c->object_) {
                FollowBody(*b);
            } else if (b->rb_->getCollisionShape() != b->compound_.get()) {
                RebuildCompound(*b); // no longer at the body's origin
            } else if (c->childIndex_ >= 0) {
                btTransform local(btQuaternion(l[3], l[4], l[5], l[6]), btVector3(l[0], l[1], l[2]));
                // The last argument has the compound recompute its bounds, which the
                // updateSingleAabb call below passes on to the broadphase.
                b->compound_->updateChildTransform(c->childIndex_, local, true);
                Wake(*b);
                world_->updateSingleAabb(b->rb_.get());
            }
        } else if (c->object_) {
            // Called before the move, so that bodies resting on the collider notice it leaving.
            WakeTouching(c->object_.get());
            c->object_->setWorldTransform(world);
            c->object_->setInterpolationWorldTransform(world);
            world_->updateSingleAabb(c->object_.get());
        }
    }
}

} // namespace platform
