/*
 * Collects requests for a body until the physics world acts on them, and passes direct state
 * changes on to its Bullet body. Forces, torques and move targets only gather in fields here,
 * whereas velocity writes and sleep calls reach rb_ at once. While rb_ is null, velocities are
 * kept in the pending fields, so a read still returns what was written. Position and rotation come
 * from the transform, not from Bullet. Attached has to fetch the world before LiveChanged or
 * Detached can notify it.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Convert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace platform {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world keeps raw pointers to bodies, so one that is still registered must be withdrawn
    // before its memory goes.
    if (registered_ && world_) world_->Forget(*this);
}

void Rigidbody::Attached() {
    world_ = PhysicsWorld::Current();
}

void Rigidbody::LiveChanged(bool live) {
    if (world_) world_->BodyLive(*this, live);
}

void Rigidbody::Detached() {
    if (world_) world_->Forget(*this);
}

Vector3 Rigidbody::velocity() const {
    return rb_ ? FromBt(rb_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!rb_) {
        pendingVelocity_ = v;
        return;
    }
    // A kinematic body drops the write; MovePosition and MoveRotation are its way to travel.
    if (isKinematic) return;
    rb_->activate(true); // a sleeping body would drop the write
    // The factor multiplies per axis: with x frozen, (3, 1, 0) becomes (0, 1, 0).
    rb_->setLinearVelocity(ToBt(v) * rb_->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return rb_ ? FromBt(rb_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!rb_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic) return;
    rb_->activate(true);
    rb_->setAngularVelocity(ToBt(w) * rb_->getAngularFactor());
}

void Rigidbody::SetFreezeRotation(bool on) {
    // Only the three rotation bits change, so clearing them from 126 leaves 14, the position
    // freezes.
    constraints = on ? constraints | Freeze::Rotation : constraints & ~Freeze::Rotation;
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    // Modes are summed apart because mass and step length bear on each differently; two Force
    // calls of (1, 0, 0) leave force_ at (2, 0, 0).
    switch (mode) {
    case ForceMode::Force:
        force_ = force_ + f;
        break;
    case ForceMode::Acceleration:
        accel_ = accel_ + f;
        break;
    case ForceMode::Impulse:
        impulse_ = impulse_ + f;
        break;
    case ForceMode::VelocityChange:
        dv_ = dv_ + f;
        break;
    }
    queued_ = true;
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    // Uses the rotation at the time of the call; turning the body before the step does not
    // redirect the queued force.
    AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    AddForce(f, mode);
    // The lever arm starts at the transform's position: a force (0, 1, 0) applied 2 units along x
    // adds the torque (0, 0, 2).
    AddTorque(Vector3::Cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        torque_ = torque_ + t;
        break;
    case ForceMode::Acceleration:
        angAccel_ = angAccel_ + t;
        break;
    case ForceMode::Impulse:
        angImpulse_ = angImpulse_ + t;
        break;
    case ForceMode::VelocityChange:
        dw_ = dw_ + t;
        break;
    }
    queued_ = true;
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(transform().rotation() * t, mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    targetPosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    targetRotation_ = q.normalized();
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
}

bool Rigidbody::IsSleeping() const {
    return rb_ && !isKinematic && rb_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!rb_ || isKinematic) return;
    // Velocities are cleared first, so a later wake does not resume the old motion.
    rb_->setLinearVelocity(btVector3(0, 0, 0));
    rb_->setAngularVelocity(btVector3(0, 0, 0));
    rb_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (rb_ && !isKinematic) rb_->activate(true);
}

bool Rigidbody::ReadExtra(std::string_view path, Json& out) const {
    if (path == "velocity")
        out = Codec<Vector3>::Write(velocity());
    else if (path == "angularVelocity")
        out = Codec<Vector3>::Write(angularVelocity());
    else if (path == "isSleeping")
        out = IsSleeping();
    else if (path == "freezeRotation")
        out = freezeRotation();
    else
        return false;
    return true;
}

bool Rigidbody::WriteExtra(std::string_view path, const Json& value) {
    ReadContext ctx;
    ctx.file = "value";
    ctx.key = std::string(path);
    if (path == "velocity" || path == "angularVelocity") {
        Vector3 v;
        Codec<Vector3>::Read(v, value, ctx);
        if (path == "velocity")
            SetVelocity(v);
        else
            SetAngularVelocity(v);
        return true;
    }
    if (path == "freezeRotation") {
        bool on = false;
        Codec<bool>::Read(on, value, ctx);
        SetFreezeRotation(on);
        return true;
    }
    // False reports a path that is not handled here, which includes the read-only isSleeping.
    return false;
}

} // namespace platform

PLATFORM_REGISTER(platform::Rigidbody, platform::Component,
                  FIELDS(mass, drag, angularDrag, useGravity, isKinematic, interpolation, constraints),
                  ORDER(-1000))
