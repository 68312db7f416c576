#pragma once
#include "rig/MovementMotor.h"

namespace TwinStick {

// Walks the character's rigid body toward the wanted velocity, turns it toward the facing and flips an
// upper-body bone to the left or right. Facing falls back to a point at the aiming depth z = -21.
class FreeMovementMotor2D : public MovementMotor {
public:
    static constexpr float kAimDepth = -21.f;

    float walkingSpeed = 5;
    float walkingSnappyness = 50;
    float turningSmoothing = 0.3f;
    Ref<Transform> upperBodyBone;

    void OnStep() override;
    void OnLateUpdate() override;
    // Signed angle in degrees between the parts of two directions across `axis`; 0 when either lies
    // along the axis (it has no direction across it).
    static float AngleAroundAxis(Vector3 dirA, Vector3 dirB, Vector3 axis);
};

} // namespace TwinStick
