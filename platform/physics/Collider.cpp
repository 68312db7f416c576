/*
 * Connects a collider to the physics world and answers where it is. The component callbacks fetch
 * the world and report when the collider goes live or leaves. The queries read the body, shape and
 * pose once the collider is placed; before that they walk the transforms or return an empty box.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    // The derived collider is already destroyed here, so Forget must not call the virtual geometry
    // methods.
    if (registered_ && world_) world_->Forget(*this);
}

void Collider::Attached() {
    world_ = PhysicsWorld::Current();
}

void Collider::LiveChanged(bool live) {
    if (world_) world_->ColliderLive(*this, live);
}

void Collider::Detached() {
    if (world_) world_->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once placed, the stored body is the answer, even when it is null for a static collider.
    if (placed_) return body_;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isLive()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (world_ && isLive()) world_->Sync();
    if (!placed_ || !shape_) return Bounds(transform().position(), Vector3::zero());
    btTransform world;
    // A collider with its own Bullet object has its world pose there; one that is part of a body
    // needs the body's pose times its local one.
    if (object_)
        world = object_->getWorldTransform();
    else if (body_ && body_->rb_)
        world = body_->rb_->getWorldTransform() *
                btTransform(btQuaternion(local_[3], local_[4], local_[5], local_[6]),
                            btVector3(local_[0], local_[1], local_[2]));
    else
        return Bounds(transform().position(), Vector3::zero());
    btVector3 lo, hi;
    shape_->getAabb(world, lo, hi);
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const {
    return bounds().ClosestPoint(point);
}

bool Collider::ReadExtra(std::string_view path, Json& out) const {
    if (path == "bounds") {
        Bounds b = bounds();
        out = Json{{"center", Codec<Vector3>::Write(b.center)}, {"size", Codec<Vector3>::Write(b.size())}};
        return true;
    }
    if (path == "attachedRigidbody") {
        Rigidbody* rb = attachedRigidbody();
        out = rb ? Json(rb->gameObject().Path()) : Json(nullptr);
        return true;
    }
    return false;
}

} // namespace platform

PLATFORM_REGISTER(platform::Collider, platform::Component, FIELDS(isTrigger, material), .NoFactory(),
                  ORDER(-1000))
