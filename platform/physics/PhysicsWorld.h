#pragma once
// The physics module: one Bullet world per engine, kept in step with the components.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/CreationList.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/EngineModule.h"

namespace platform {

class Engine;

// Attached to every Bullet object we create (its user pointer).
struct ObjectTag {
    Collider* collider = nullptr; // a static collider or a trigger; null for a body's compound
    Collider* only = nullptr;     // a body's single collider when it is the body's shape (no compound)
    Rigidbody* body = nullptr;    // the body it belongs to
    uint32_t group = 0;           // layer bits of its colliders
    uint32_t mask = 0;            // layers they collide with
    bool trigger = false;
    bool dynamicBody = false; // a non-kinematic body's compound
    bool hasSolids = true;
    float breaking = 0.f; // Bullet's contact-breaking distance for its shape
    float reach = 0.f;    // how far the body can move in the coming step (linear and by its spin)
};

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    // The current engine's world, or null without a running engine.
    static PhysicsWorld* Current();

    void PhysicsStep(double step) override;
    void TransformChanged(Transform& transform) override;

    // Brings Bullet up to date with the components (placement, field changes, teleports).
    void Sync();

    // Component notices.
    void ColliderLive(Collider& c, bool live);
    void BodyLive(Rigidbody& b, bool live);
    void JointLive(Joint& j, bool live);
    void ConstantForceLive(ConstantForce& f, bool live);
    void Forget(Collider& c);
    void Forget(Rigidbody& b);
    void Forget(Joint& j);

    // Queries.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         bool includeTriggers);

    // Transforms moved since the last sync (they wait for the next step or query).
    size_t queuedTransformChanges() const { return movedTransforms_.size(); }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }
    bool LayersCollide(int a, int b) const;
    // Two bodies held together by a joint, which never collide with each other.
    bool Joined(const Rigidbody* a, const Rigidbody* b) const;
    void SetLayersCollide(int a, int b, bool collide);
    uint32_t LayerRow(int layer) const { return rows_[static_cast<size_t>(layer & 31)]; }

    btDiscreteDynamicsWorld& world() { return *world_; }
    void Wake(Rigidbody& b);
    // Wakes the bodies touching a Bullet object.
    void WakeTouching(const btCollisionObject* object);
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    double lastStep() const { return lastStep_; }

private:
    // The stages of a step, in order.
    void ApplyConstantForces();
    void FoldQueuedMotion(float dt);
    void FoldQueuedMotion(Rigidbody& b, float dt);
    void CarryRiders(const Rigidbody& mover, const btTransform& displacement);
    void ApplyDrag(float dt);
    void ApplyDrag(Rigidbody& b, float dt);
    void PrepareManifolds();
    void RemoveBrokenJoints();
    void WriteBackPoses();

    void LocalPose(const Collider& c, const Rigidbody& body, const btTransform& world, float* out) const;
    // With `later`, the collider's own Bullet object is left for the caller to add to the world.
    void Place(Collider& c, std::vector<Collider*>* later = nullptr);
    void AddSpread(const std::vector<Collider*>& colliders);
    void Unplace(Collider& c);
    void RemoveBody(Rigidbody& b);
    void BuildBody(Rigidbody& b);
    void RebuildCompound(Rigidbody& b);
    void ApplyMassAndFlags(Rigidbody& b);
    void UpdateFilter(Collider& c);
    void WatchLayer(Collider& c);
    void UpdateBodyFilter(Rigidbody& b);
    void FillBodyFilter(Rigidbody& b);
    void RefreshProxy(btCollisionObject* object);
    void PlaceStructure();
    void SyncJoints(double step);
    void RemoveConstraint(Joint& j);
    void BuildConstraint(Joint& j);
    void ApplySprings(double step);
    void UpdateJoins();
    void FollowBody(Rigidbody& b);
    void Teleport(Rigidbody& b);
    void WriteBack(Rigidbody& b);
    bool FindParentBody(Rigidbody& b);
    void SortNested();
    btTransform BodyWorld(const Rigidbody& b) const;
    void UpdateMovingAabbs();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxBox_; // outlives the dispatcher that uses it
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    // Beside each collider, where its object's layer is and the layer its filter was made for (no place
    // while it is not placed): the walk in every sync reads these, not the colliders.
    struct LayerWatch {
        const int* layer = nullptr;
        int applied = 0;
    };
    CreationList<Collider, LayerWatch> colliders_;
    CreationList<Rigidbody> bodies_;
    // Kinematic moves of this step, whose riders follow once every body has moved itself.
    struct Carry {
        const Rigidbody* mover;
        btTransform displacement;
    };
    std::vector<Carry> carries_;
    std::vector<Rigidbody*> nested_; // bodies below another body, those nearer the root first
    std::vector<Joint*> joints_;
    std::vector<std::pair<Rigidbody*, Rigidbody*>> joins_; // the lower creation index first, sorted
    std::vector<ConstantForce*> constantForces_;
    // Each moved transform once until the next sync, however long time stands still.
    std::vector<Ref<Transform>> movedTransforms_;
    std::unordered_set<uint64_t> movedIds_;
    size_t pruneMovedAt_ = kPruneMovedMin;
    static constexpr size_t kPruneMovedMin = 64;
    bool structureDirty_ = false;
    uint64_t shapeWritesSeen_ = ~uint64_t{0}; // collider field writes at the last full comparison
    bool filtersDirty_ = false;
    bool writingBack_ = false;
    double lastStep_ = 0.02;
    Vector3 gravity_;
    std::array<uint32_t, 32> rows_{};
    ContactTracker contacts_;
    std::vector<btCollisionObject*> moversScratch_;
};

} // namespace platform
