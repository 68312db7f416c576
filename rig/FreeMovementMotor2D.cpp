/*
 * Drives a rigid body from the two directions a controller sets. The physics step corrects the
 * velocity with an acceleration, and the late update sets the turning speed and poses the optional
 * upper-body bone. Without a rigid body neither does anything.
 */
#include "rig/FreeMovementMotor2D.h"

#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(TwinStick::FreeMovementMotor2D, TwinStick::MovementMotor,
                  FIELDS(movementDirection, facingDirection, walkingSpeed, walkingSnappyness,
                         turningSmoothing, upperBodyBone))

namespace TwinStick {

void FreeMovementMotor2D::OnStep() {
    platform::Rigidbody* body = gameObject().GetComponent<platform::Rigidbody>();
    if (!body) return;
    const Vector3 targetVelocity = movementDirection * walkingSpeed;
    // The push shrinks with the remaining error: wanting 5 while moving at 4 gives 1 * 50 = 50.
    // Under gravity the vertical part is dropped, so falling is not braked.
    Vector3 deltaVelocity = targetVelocity - body->velocity();
    if (body->useGravity) deltaVelocity.y = 0;
    body->AddForce(deltaVelocity * walkingSnappyness, platform::ForceMode::Acceleration);
}

void FreeMovementMotor2D::OnLateUpdate() {
    platform::Rigidbody* body = gameObject().GetComponent<platform::Rigidbody>();
    if (!body) return;
    Vector3 faceDir = facingDirection;
    if (faceDir == Vector3::zero()) faceDir = Vector3(movementDirection.x, movementDirection.y, kAimDepth);

    const float rotationAngle = AngleAroundAxis(transform().forward(), faceDir, Vector3::up());
    body->SetAngularVelocity(Vector3::up() * rotationAngle * turningSmoothing);

    Transform* bone = upperBodyBone.get();
    if (!bone) return;
    // The x part is made negative for both sides so that they share one tilt; the yaw is then
    // overwritten to pick the side.
    bone->SetRotation(
        Quaternion::LookRotation(Vector3(-Mathf::Abs(faceDir.x), faceDir.y, kAimDepth), Vector3::forward()));
    const Vector3 e = bone->eulerAngles();
    bone->SetEulerAngles(Vector3(e.x, faceDir.x < 0 ? 180.f : -1.5f, e.z));
}

float FreeMovementMotor2D::AngleAroundAxis(Vector3 dirA, Vector3 dirB, Vector3 axis) {
    // The cross product gives the sign: around up, from (0, 0, 1) to (1, 0, 0) is +90, to (-1, 0,
    // 0) is -90.
    dirA = dirA - Vector3::Project(dirA, axis);
    dirB = dirB - Vector3::Project(dirB, axis);
    constexpr float kShortest = 1e-5f;
    if (dirA.magnitude() < kShortest || dirB.magnitude() < kShortest) return 0;
    const float angle = Vector3::Angle(dirA, dirB);
    return angle * (Vector3::Dot(axis, Vector3::Cross(dirA, dirB)) < 0 ? -1.f : 1.f);
}

} // namespace TwinStick
