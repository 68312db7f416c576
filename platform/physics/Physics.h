#pragma once
// Rigid bodies, colliders, joints, queries and layers on top of Bullet. Game code includes this header;
// the Bullet objects stay inside the physics module.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

class btCollisionShape;
class btCollisionObject;
class btCompoundShape;
class btRigidBody;
class btTypedConstraint;
class btStridingMeshInterface;

namespace platform {

class PhysicsWorld;
class Rigidbody;
class Collider;
struct ObjectTag;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
// Ordered by precedence: of two colliders in contact, the higher mode decides.
enum class CombineMode { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Friction and bounce of a collider's surface. Bullet has a single friction coefficient: sliding
// contacts use dynamicFriction; staticFriction is kept for game code that reads it.
struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
    static void Reflect(StructFields<PhysicMaterial>& f);
};

// What a collision callback receives about the other side.
struct Contact {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, or null for a static collider
    // Velocity of the receiving side minus the other's, taken before the solver resolved the contact.
    Vector3 relativeVelocity;
    // The other body's object and transform when it has a body, else the collider's.
    GameObject& gameObject() const;
    Transform& transform() const;
};

// Base of all collider shapes. A collider belongs to the nearest live body on its object or an ancestor;
// without one it is static.
class Collider : public Component {
public:
    bool isTrigger = false;
    PhysicMaterial material{"Default (Instance)"};

    // Out of line: the Bullet members are incomplete here.
    Collider();
    ~Collider() override;
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned box of the shape as placed now.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(const Vector3& point) const;
    bool ReadExtra(std::string_view path, Json& out) const override;

    // --- used by the physics module ---
    // Builds the shape at a world scale; null when the geometry is unusable (the module logs it).
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const = 0;
    virtual Vector3 shapeCenter() const = 0;
    // The geometry fields (at most kSignature values), compared every step so that direct field writes
    // take effect.
    static constexpr int kSignature = 8;
    virtual int Signature(float* out) const = 0;

protected:
    void Attached() override;
    void LiveChanged(bool live) override;
    void Detached() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool placed_ = false;
    bool poseDirty_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // static colliders and triggers
    std::unique_ptr<ObjectTag> tag_;
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;                    // in the body's compound
    float local_[7] = {0, 0, 0, 0, 0, 0, 1}; // pose in the body frame: position, rotation (x, y, z, w)
    float signature_[kSignature] = {};
    Vector3 scale_;
    bool trigger_ = false;
    int layer_ = -1;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    int Signature(float* out) const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    int Signature(float* out) const override;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.f; // full height, caps included
    int direction = 1;  // 0 x, 1 y, 2 z
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    int Signature(float* out) const override;
};

// A mesh given as vertices and triangle indices. Static meshes are exact; on a body or as a trigger the
// convex hull is used.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    bool convex = false;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return Vector3::zero(); }
    int Signature(float* out) const override;
    MeshCollider();
    ~MeshCollider() override;

private:
    mutable std::unique_ptr<btStridingMeshInterface> mesh_;
};

// Position freeze bits 2, 4, 8 (x, y, z) and rotation freeze bits 16, 32, 64.
namespace Freeze {
constexpr int PositionX = 2, PositionY = 4, PositionZ = 8, RotationX = 16, RotationY = 32, RotationZ = 64;
constexpr int Position = 14, Rotation = 112, All = 126;
} // namespace Freeze

class Rigidbody : public Component {
public:
    float mass = 1.f; // never 0 in the simulation: Bullet reads 0 as static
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
    // later of two calls before a step wins. On a dynamic body they teleport.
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

// Adds a force every physics step to the body on the same object.
class ConstantForce : public Component {
public:
    Vector3 force;
    Vector3 relativeForce;
    Vector3 torque;
    Vector3 relativeTorque;
    ~ConstantForce() override;

protected:
    void Attached() override;
    void LiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
};

struct JointLimits {
    float min = 0.f; // degrees
    float max = 0.f;
    static void Reflect(StructFields<JointLimits>& f);
};

// Base of the joints. A joint needs a body on its own object; without a connected body it holds on to
// the world. Broken joints are destroyed.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;          // in this object's space
    Vector3 connectedAnchor; // in the connected body's space, or world space without one
    bool autoConfigureConnectedAnchor = true;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool isBroken() const { return broken_; }
    Joint();
    ~Joint() override;

protected:
    btTypedConstraint* constraint() const { return constraint_.get(); }
    void Attached() override;
    void LiveChanged(bool live) override;
    void Detached() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool broken_ = false;
    bool configured_ = false; // the automatic anchor was worked out
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
    std::vector<float> builtSignature_;
};

class FixedJoint : public Joint {};

// A spring between the anchor and the connected anchor, slack between minDistance and maxDistance.
// Integrated implicitly so that stiff springs stay stable at the fixed step.
class SpringJoint : public Joint {
public:
    float spring = 10.f;
    float damper = 0.2f;
    float minDistance = 0.f;
    float maxDistance = 0.f;
};

class HingeJoint : public Joint {
public:
    Vector3 axis{1, 0, 0};
    bool useLimits = false;
    JointLimits limits;
    // The hinge angle in degrees.
    float angle() const;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    int triangleIndex = 0;
    Vector2 textureCoord;
    // The body's transform when the collider has a body, else the collider's.
    Transform* transform() const;
};

// Queries and settings of the current engine's physics world.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2); // all but "Ignore Raycast"
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray. A zero direction hits nothing; a collider containing the origin is not
    // reported; triggers are hit unless hitTriggers is false.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        bool hitTriggers = true);
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = kAllLayers, bool includeTriggers = true);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

} // namespace platform
