#pragma once
// Small pieces shared by the physics world's source files.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform::physics_internal {

inline Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
    // A compound's child arrives with the child shape; triangles of a mesh arrive without a user pointer.
    if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    auto* tag = static_cast<ObjectTag*>(w->getCollisionObject()->getUserPointer());
    return tag ? tag->collider : nullptr;
}

// Speculative contacts. Bullet reports points only within about 0.02 of touching, so a body falling 0.4
// per step (20 m/s) ended up to that deep and climbed out at the solver's error reduction of 0.2 per
// step, gaining speed as it went. The pairs of a moving body now report points up to the distance they
// can close in one step; the solver lets such a point approach by exactly its gap, so the body arrives
// at rest height with nothing to undo. Measured against the alternatives: a higher error reduction (0.8)
// only shortens the climb out (0.27 deep at 20 m/s, back in 3 steps); Bullet's continuous collision sweeps
// a sphere, so capsules and boxes still sink by the rest of their extent; split impulse is already on.
// The narrow phase runs for these pairs anyway (their boxes overlap the step's motion), so the extra points
// cost little.

inline float Reach(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    return tag ? tag->reach : 0.f;
}

inline float BaseBreaking(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
    auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
    return std::min(ta ? ta->breaking : gContactBreakingThreshold,
                    tb ? tb->breaking : gContactBreakingThreshold);
}

inline float Radius(const btCollisionObject& o) {
    btVector3 centre;
    float r = 0.f;
    o.getCollisionShape()->getBoundingSphere(centre, r);
    return r + centre.length();
}

inline bool Responds(const btCollisionObject* a, const btCollisionObject* b) {
    return !((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// How far apart points of the pair are kept this step.
inline float Breaking(const btCollisionObject* a, const btCollisionObject* b) {
    const float base = BaseBreaking(a, b);
    return Responds(a, b) ? std::max(base, Reach(a) + Reach(b)) : base;
}

// Walks a step's manifolds in list order. They lie far apart in memory, their objects and tags further:
// the walk asks for the ones a few places ahead (a manifold's bodies, then the bodies' flags and user
// pointers, then their tags), so that the loads overlap instead of following one another.
template <class Fn> void ForEachManifold(btDispatcher& dispatcher, Fn&& fn) {
    const int n = dispatcher.getNumManifolds();
    auto prefetch = [](const void* p, std::ptrdiff_t offset) {
        __builtin_prefetch(static_cast<const char*>(p) + offset);
    };
    // Where the fields read sit: a manifold's bodies after its point cache; an object's flags, activation
    // and user pointer in its last lines.
    constexpr std::ptrdiff_t kBodies = static_cast<std::ptrdiff_t>(sizeof(btPersistentManifold)) - 40;
    constexpr std::ptrdiff_t kFlags = 224, kUser = 280;
    for (int i = 0; i < n; ++i) {
        if (i + 12 < n) prefetch(dispatcher.getManifoldByIndexInternal(i + 12), kBodies);
        if (i + 6 < n) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i + 6);
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) {
                prefetch(o, kFlags);
                prefetch(o, kUser);
            }
        }
        if (i + 3 < n) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i + 3);
            for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
                if (const void* tag = o->getUserPointer()) prefetch(tag, 0);
        }
        fn(dispatcher.getManifoldByIndexInternal(i));
    }
}

template <class T> inline void InsertOrdered(std::vector<T*>& v, T* item) {
    auto it = std::lower_bound(v.begin(), v.end(), item,
                               [](T* a, T* b) { return a->creationIndex() < b->creationIndex(); });
    if (it != v.end() && *it == item) return;
    v.insert(it, item);
}

template <class T> inline void EraseItem(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

} // namespace platform::physics_internal
