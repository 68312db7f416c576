/*
 * Moves a rigid body by adding velocity changes and turns it by easing its rotation toward a goal,
 * each scaled by the time step. OnCreated sets the body's constraints and surface; after that each
 * call stands alone and reads position or velocity afresh. currentSpeed and DistanceToTarget only
 * report what the last ManageSpeed and MoveTo measured.
 */
#include "hero/CharacterMotor.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using platform::ForceMode;
using platform::Rigidbody;

PLATFORM_REGISTER(CharacterMotor, platform::Behaviour, FIELDS(currentSpeed, DistanceToTarget))

void CharacterMotor::OnCreated() {
    Rigidbody& rb = body();
    rb.interpolation = 1;
    // Play-plane character: never tips over, never leaves z.
    rb.constraints = platform::Freeze::Rotation | platform::Freeze::PositionZ;
    auto& collider = gameObject().Need<platform::Collider>();
    // A collider with a material of another name keeps it. Under Multiply the friction product
    // stays 0 whatever the other surface has: 0 * 0.6 = 0.
    if (collider.material.name == "Default (Instance)") {
        platform::PhysicMaterial m;
        m.name = "Frictionless";
        m.dynamicFriction = 0;
        m.staticFriction = 0;
        m.frictionCombine = platform::CombineMode::Multiply;
        m.bounceCombine = platform::CombineMode::Multiply;
        collider.material = m;
    }
}

// Looked up on first use and kept, so the other methods need no set-up call; the object must carry
// a Rigidbody.
Rigidbody& CharacterMotor::body() {
    if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
    return *body_;
}

bool CharacterMotor::MoveTo(Vector3 destination, float acceleration, float stopDistance, bool ignoreY) {
    Rigidbody& rb = body();
    Vector3 heading = destination - transform().position();
    if (ignoreY) heading.y = 0;
    DistanceToTarget = heading.magnitude();
    // The push does not depend on the distance: acceleration 50 at a 0.02 s step adds 1 to the
    // speed. Nothing caps it here; ManageSpeed does the braking.
    if (DistanceToTarget > stopDistance) {
        // A zero heading (possible with a negative stop distance) normalises to zero: no push, no NaN.
        rb.AddForce(heading.normalized() * acceleration * Time::deltaTime(), ForceMode::VelocityChange);
        return false;
    }
    return true;
}

void CharacterMotor::RotateToDirection(Vector3 lookDir, float turnSpeed, bool ignoreY) {
    Rigidbody& rb = body();
    Vector3 from = transform().position();
    // Both points are flattened, so a target above or below gives a level look and no pitch.
    if (ignoreY) {
        lookDir.y = 0;
        from.y = 0;
    }
    const Vector3 look = lookDir - from;
    // Nowhere to look: the body keeps its rotation rather than turning toward a made-up direction.
    if (look.magnitude() < Vector3::kEpsilon) return;
    const Quaternion goal = Quaternion::LookRotation(look, Vector3::up());
    rb.MoveRotation(Quaternion::Slerp(rb.rotation(), goal, Time::deltaTime() * turnSpeed));
}

void CharacterMotor::RotateToVelocity(float turnSpeed, bool ignoreY) {
    Rigidbody& rb = body();
    Vector3 dir = rb.velocity();
    if (ignoreY) dir = Vector3(dir.x, 0, dir.z);
    const float speed = dir.magnitude();
    // Above 0.1 the turn quickens with speed: speed 4, turnSpeed 5 and 0.02 s go 0.4 of the way to
    // the goal.
    if (speed <= 0.1f) return;
    const Quaternion goal = Quaternion::LookRotation(dir, Vector3::up());
    rb.MoveRotation(Quaternion::Slerp(rb.rotation(), goal, speed * turnSpeed * Time::deltaTime()));
}

void CharacterMotor::ManageSpeed(float deceleration, float maxSpeed, bool ignoreY) {
    Rigidbody& rb = body();
    const Vector3 velocity = rb.velocity();
    currentSpeed = velocity;
    if (ignoreY) currentSpeed.y = 0;
    if (currentSpeed.magnitude() == 0) return;
    // Proportional to the speed, so braking fades as the body slows: speed 10, deceleration 5 and
    // 0.02 s take off 1.
    const Vector3 brake = -currentSpeed * deceleration * Time::deltaTime();
    rb.AddForce(brake, ForceMode::VelocityChange);
    // Tested on the full velocity before the change, so a fast fall brakes the sideways speed twice.
    if (velocity.magnitude() > maxSpeed) rb.AddForce(brake, ForceMode::VelocityChange);
}
