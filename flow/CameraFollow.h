#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Collider.h"

// A follow camera behind its target at an offset along a helper's own axes, orbiting the target with the
// device's "CamHorizontal", pulling in while it touches something solid and showing a water filter
// while it is under water.
class CameraFollow : public Behaviour {
public:
    Ref<Transform> target;
    Vector3 targetOffset{0, 3.5f, 7};
    float followSpeed = 6;
    float inputRotationSpeed = 100;
    float rotateDamping = 100;
    Ref<GameObject> waterFilter;
    float minDistance = 5;
    Ref<Transform> followTarget;
    Vector3 defTargetOffset;
    bool camColliding = false;

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

protected:
    // The steps that the plain object follower leaves out.
    virtual bool turns() const { return true; }
    void MakeFollowTarget();
    void AdjustOffset();
    void ShowWaterFilter(bool on);
};
