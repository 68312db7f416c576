/*
 * Answers ray and sphere queries on the Bullet world in terms of colliders. Both queries call Sync
 * and then UpdateMovingAabbs, in that order, so that the boxes of awake movers follow whatever
 * Sync changed before Bullet searches them. Filtering happens in two stages: QueryAccepts turns
 * away whole objects by their tag, then ColliderAccepts judges the collider a hit resolves to.
 * Both queries share the member scratch list of movers, so they must not overlap on one world.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Convert.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

// Ray and sphere queries with one-way layer tests.
namespace platform {

using namespace physics_internal;

namespace {

bool QueryAccepts(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    auto* tag =
        static_cast<ObjectTag*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!tag || !(tag->group & mask)) return false;
    return triggers || !tag->trigger;
}

bool ColliderAccepts(const Collider* c, uint32_t mask, bool triggers) {
    // A hit that resolves to no collider is refused. Masking the layer with 31 keeps the shift
    // within 32 bits, so layer 33 would test bit 1.
    return c && (mask >> (c->gameObject().layer & 31) & 1u) && (triggers || !c->isTrigger);
}

} // namespace

// Bullet's updateAabbs walks every object for the awake ones. Static colliders never wake (they are
// placed asleep and only bodies are woken), so the same updates, in the world's order, come from a walk
// over the bodies and the triggers that follow them.
void PhysicsWorld::UpdateMovingAabbs() {
    std::vector<btCollisionObject*>& movers = moversScratch_;
    movers.clear();
    for (Rigidbody* b : bodies_) {
        // Objects without a broadphase handle have no box to update, so they are left out.
        if (b->rb_ && b->rb_->getBroadphaseHandle()) movers.push_back(b->rb_.get());
        for (Collider* t : b->triggers_)
            if (t->object_ && t->object_->getBroadphaseHandle()) movers.push_back(t->object_.get());
    }
    // The bodies' own order need not be the world's, so the array index restores it.
    std::sort(movers.begin(), movers.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btCollisionObject* o : movers)
        if (o->isActive()) world_->updateSingleAabb(o);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, bool hitTriggers) {
    // The negated comparison also refuses a NaN distance, while infinity passes and is capped
    // below.
    if (direction.sqrMagnitude() == 0.f || !(maxDistance > 0.f)) return false;
    Sync();
    UpdateMovingAabbs();
    // Bullet needs a finite end point, and the hit distance is later scaled by this same reach.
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
            // Shapes without local info give -1; for a compound Bullet puts the child's index in
            // the triangle field.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = self->ColliderOf(r.m_collisionObject, index);
            // Returning the current fraction leaves the ray at its length, so a refused collider
            // does not hide an accepted one behind it.
            if (!ColliderAccepts(c, mask, triggers)) return m_closestHitFraction;
            collider = c;
            auto* tag = static_cast<ObjectTag*>(r.m_collisionObject->getUserPointer());
            // Only an object whose tag names a mesh collider has a real triangle index here; a
            // compound's child index must not leak out as one.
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
    // Callers may pass null for a plain yes or no, and a miss leaves their struct untouched.
    if (hit) {
        *hit = RaycastHit{};
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        // The fraction is relative to the reach: 0.25 of a 20 unit ray gives 5.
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
    // Refuses negative and NaN radii, while zero goes on as a tiny sphere.
    if (!(radius >= 0.f)) return out;
    Sync();
    UpdateMovingAabbs();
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
            // Bullet can report points that are still apart; touching at exactly zero counts as
            // overlap.
            if (cp.getDistance() > 0.f) return 0;
            // Bullet may pass the pair in either order, so the side that is not the probe is
            // taken.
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
    // A collider is pushed once per contact point, and unique drops only neighbours, so the sort
    // must come first: creation indices 7, 3, 7 become 3, 7, 7 and then 3, 7. It also gives
    // callers a stable order.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->creationIndex() < b->creationIndex(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace platform
