/*
 * Casts the ray in the frame update and stores the result; `GetHitInfo` casts nothing and hands
 * out a copy of what the last update found.
 */
#include "hero/PerFrameRaycast2D.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(PerFrameRaycast2D, platform::Behaviour, FIELDS(distance, Mask, tr))

void PerFrameRaycast2D::OnCreated() {
    tr = &transform();
}

void PerFrameRaycast2D::OnUpdate() {
    hitInfo = platform::RaycastHit{};
    hitCollider_ = nullptr;
    hitBody_ = nullptr;
    if (!platform::Physics::Raycast(tr->position(), tr->forward(), &hitInfo, distance, Mask)) {
        hitInfo = platform::RaycastHit{};
        return;
    }
    hitCollider_ = hitInfo.collider;
    hitBody_ = hitInfo.rigidbody;
}

platform::RaycastHit PerFrameRaycast2D::GetHitInfo() const {
    if (!hitCollider_) return platform::RaycastHit{};
    platform::RaycastHit copy = hitInfo;
    // The stored record's raw pointers could outlive their objects, so the copy takes both from
    // the handles.
    copy.collider = hitCollider_.get();
    copy.rigidbody = hitBody_.get();
    return copy;
}
