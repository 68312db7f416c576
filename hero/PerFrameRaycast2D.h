#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Physics.h"

namespace platform {
class Collider;
class Rigidbody;
} // namespace platform

// Casts one ray per frame from its object along the object's forward axis and keeps the nearest hit.
// The laser sight and the twin-stick rig's weapon read it once per frame.
class PerFrameRaycast2D : public Behaviour {
public:
    float distance = 200;
    int Mask = 0;
    Ref<Transform> tr;

    void OnCreated() override;
    void OnUpdate() override;
    // This frame's hit; the empty record (no collider, all numbers 0) after a miss, before the first
    // frame, and once what it hit is gone.
    virtual platform::RaycastHit GetHitInfo() const;

private:
    platform::RaycastHit hitInfo;
    // The hit's collider and body, kept by handle so that a record read later never points at a removed
    // one.
    Ref<platform::Collider> hitCollider_;
    Ref<platform::Rigidbody> hitBody_;
};
