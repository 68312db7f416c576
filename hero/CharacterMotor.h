#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Rigidbody.h"

// The small motor that walking characters push their rigid body with: velocity-change pushes toward a
// point, braking, and kinematic turns. It decides nothing by itself; callers ask it every step.
class CharacterMotor : public Behaviour {
public:
    Vector3 currentSpeed;
    float DistanceToTarget = 0;

    void OnCreated() override;

    // Pushes toward a point; true when the point is within stopDistance (no push given).
    bool MoveTo(Vector3 destination, float acceleration, float stopDistance, bool ignoreY);
    // lookDir is a world point, not a direction.
    void RotateToDirection(Vector3 lookDir, float turnSpeed, bool ignoreY);
    void RotateToVelocity(float turnSpeed, bool ignoreY);
    void ManageSpeed(float deceleration, float maxSpeed, bool ignoreY);

private:
    platform::Rigidbody& body();
    Ref<platform::Rigidbody> body_;
};
