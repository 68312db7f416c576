#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;
template <class T, class Extra> class CreationList;
struct ObjectTag;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Position freeze bits 2, 4, 8 (x, y, z) and rotation freeze bits 16, 32, 64.
namespace Freeze {
constexpr int PositionX = 2, PositionY = 4, PositionZ = 8, RotationX = 16, RotationY = 32, RotationZ = 64;
constexpr int Position = 14, Rotation = 112, All = 126;
} // namespace Freeze

class Rigidbody : public Component {
public:
    // The least mass the simulation gives a body: Bullet reads 0 as static.
    static constexpr float kMinMass = 1e-7f;
    float mass = 1.f; // simulated as at least kMinMass
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int interpolation = 0; // 0 none, 1 interpolate, 2 extrapolate: for the viewer
    int constraints = 0;

    Rigidbody();
    ~Rigidbody() override;

    Vector3 velocity() const;
    // Immediate; wakes the body; frozen axes stay 0.
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    bool freezeRotation() const { return (constraints & Freeze::Rotation) == Freeze::Rotation; }
    void SetFreezeRotation(bool on);

    // Queued: applied at the next physics step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic moves: the body travels there during the next step and pushes what is in the way; the
    // later of two calls before a step wins. Dynamic bodies that are its children (or below children
    // without a body) ride along with the move. On a dynamic body they teleport.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports (through the transform).
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 worldCenterOfMass() const { return position(); }

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // The pose before the last step, for interpolating viewers.
    Vector3 previousPosition() const { return prevPosition_; }
    Quaternion previousRotation() const { return prevRotation_; }

    bool ReadExtra(std::string_view path, Json& out) const override;
    bool WriteExtra(std::string_view path, const Json& value) override;
    // The velocity the solver started from in the last step (the contacts' relative velocity).
    Vector3 preSolveVelocity() const { return preSolveVelocity_; }

protected:
    void Attached() override;
    void LiveChanged(bool live) override;
    void Detached() override;

private:
    friend class PhysicsWorld;
    template <class, class> friend class CreationList;
    size_t slot_ = ~size_t{0}; // in the world's list
    friend class Collider;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool poseDirty_ = false;
    bool shapeDirty_ = true;
    std::unique_ptr<btRigidBody> rb_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<ObjectTag> tag_;
    std::vector<Collider*> solids_;   // compound children, in order
    std::vector<Collider*> triggers_; // trigger colliders that follow this body
    // Applied state, compared with the fields every step.
    float appliedMass_ = -1.f;
    bool appliedKinematic_ = false;
    int appliedConstraints_ = -1;
    // Queued requests.
    Vector3 force_, accel_, impulse_, dv_;
    Vector3 torque_, angAccel_, angImpulse_, dw_;
    bool queued_ = false;
    std::optional<Vector3> targetPosition_;
    std::optional<Quaternion> targetRotation_;
    bool targeted_ = false;           // a kinematic move was applied in this step
    bool movedInStep_ = false;        // this step's write-back moved it
    Rigidbody* parentBody_ = nullptr; // the nearest body on an ancestor
    // Before the body exists (fields and velocity set by scene data).
    Vector3 pendingVelocity_, pendingAngularVelocity_;
    Vector3 preSolveVelocity_;
    Vector3 prevPosition_;
    Quaternion prevRotation_;
};

} // namespace platform
