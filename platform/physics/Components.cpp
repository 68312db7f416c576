/*
 * Implements the physics components and the static query facade on top of the current engine's
 * PhysicsWorld. Components fetch the world when attached, tell it when they go live or leave, and
 * supply shapes, signatures and queued forces for it to use. Velocities set before a Bullet body
 * exists wait in the component. The component callbacks do nothing without a world, whereas facade
 * calls that need one throw. The registrations at the end expose the types and their fields by
 * name.
 */
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Convert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Null both when no engine is current and when it has no physics module, so components can be
// attached without physics.
PhysicsWorld* World() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->module<PhysicsWorld>() : nullptr;
}

PhysicsWorld& RequireWorld() {
    PhysicsWorld* w = World();
    if (!w) throw MissingReference("No physics world is running");
    return *w;
}

float MaxOf(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

} // namespace

// Each string is bound to a member, so the string, not the member's C++ name, is what reflected
// data goes by.
void PhysicMaterial::Reflect(StructFields<PhysicMaterial>& f) {
    f("name", &PhysicMaterial::name);
    f("dynamicFriction", &PhysicMaterial::dynamicFriction);
    f("staticFriction", &PhysicMaterial::staticFriction);
    f("bounciness", &PhysicMaterial::bounciness);
    f("frictionCombine", &PhysicMaterial::frictionCombine);
    f("bounceCombine", &PhysicMaterial::bounceCombine);
}

void JointLimits::Reflect(StructFields<JointLimits>& f) {
    f("min", &JointLimits::min);
    f("max", &JointLimits::max);
}

GameObject& Contact::gameObject() const {
    // The body's object wins over the collider's, so a contact with a child collider reports the
    // object that carries the body. With no body, collider must be set.
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Contact::transform() const {
    return rigidbody ? rigidbody->transform() : collider->transform();
}

Transform* RaycastHit::transform() const {
    // Unlike a Contact, a hit may be empty: with neither body nor collider the result is null.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

// ------------------------------------------------------------------------------------------ colliders

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_ && world_) world_->Forget(*this);
}

void Collider::Attached() {
    world_ = World();
}

void Collider::LiveChanged(bool live) {
    if (world_) world_->ColliderLive(*this, live);
}

void Collider::Detached() {
    // registered_ is not tested here, so Forget has to accept a collider that never went live.
    if (world_) world_->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (placed_) return body_;
    // Walks from the collider's own object to the root. A body that is not live is passed over and
    // the search goes on above it.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isLive()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (world_ && isLive()) world_->Sync();
    if (!placed_ || !shape_) return Bounds(transform().position(), Vector3::zero());
    btTransform world;
    if (object_)
        world = object_->getWorldTransform();
    else if (body_ && body_->rb_)
        world = body_->rb_->getWorldTransform() *
                btTransform(btQuaternion(local_[3], local_[4], local_[5], local_[6]),
                            btVector3(local_[0], local_[1], local_[2]));
    else
        return Bounds(transform().position(), Vector3::zero());
    btVector3 lo, hi;
    // The box is aligned to the world axes, so its size changes with rotation: a unit cube turned
    // 45 degrees about y measures about 1.41 in x and z.
    shape_->getAabb(world, lo, hi);
    Bounds b;
    b.SetMinMax(FromBt(lo), FromBt(hi));
    return b;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const {
    return bounds().ClosestPoint(point);
}

bool Collider::ReadExtra(std::string_view path, Json& out) const {
    if (path == "bounds") {
        Bounds b = bounds();
        out = Json{{"center", Codec<Vector3>::Write(b.center)}, {"size", Codec<Vector3>::Write(b.size())}};
        return true;
    }
    if (path == "attachedRigidbody") {
        Rigidbody* rb = attachedRigidbody();
        out = rb ? Json(rb->gameObject().Path()) : Json(nullptr);
        return true;
    }
    return false;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale, bool) const {
    // Bullet takes half extents, and absolute() admits mirrored scales: size (2, 1, 4) at scale
    // (1, -1, 0.5) gives (1, 0.5, 1).
    btVector3 half = ToBt(Vector3::Scale(size, scale)).absolute() * 0.5f;
    const float smallest = std::min({half.x(), half.y(), half.z()});
    // A box with one zero side yields no shape. NaN in any component makes length2 NaN, so it is
    // refused too.
    if (!(smallest > 0.f) || !std::isfinite(half.length2())) return nullptr;
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box: keep it within the box for very thin or tiny ones.
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

int BoxCollider::Signature(float* out) const {
    // Values are told apart by position, so a new geometry field must extend both this list and
    // the returned count, within kSignature.
    const float v[] = {center.x, center.y, center.z, size.x, size.y, size.z};
    std::copy(std::begin(v), std::end(v), out);
    return 6;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale, bool) const {
    // A sphere cannot stretch unevenly, so the largest scale magnitude applies to the whole
    // radius: 0.5 at scale (1, -3, 2) gives 1.5.
    float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (!(r > 0.f) || !std::isfinite(r)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

int SphereCollider::Signature(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius};
    std::copy(std::begin(v), std::end(v), out);
    return 4;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale, bool) const {
    // An out-of-range direction becomes the nearest axis, -1 acting as x and 7 as z, which also
    // keeps scale[d] in range.
    const int d = std::clamp(direction, 0, 2);
    float along = std::fabs(scale[d]);
    float across = d == 0   ? MaxOf(scale.y, scale.z)
                   : d == 1 ? MaxOf(scale.x, scale.z)
                            : MaxOf(scale.x, scale.y);
    float r = radius * across;
    float h = height * along;
    if (!(r > 0.f) || !std::isfinite(r) || !std::isfinite(h)) return nullptr;
    // Bullet's height is the cylinder between the caps.
    float cylinder = std::max(0.f, h - 2.f * r);
    // The height includes both caps. With r 1 and h 1 the difference is -1, clamped to 0, which
    // leaves a sphere of radius 1. Bullet's plain capsule stands along y, hence the separate
    // classes for x and z.
    if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

int CapsuleCollider::Signature(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
    std::copy(std::begin(v), std::end(v), out);
    return 6;
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale, bool onBody) const {
    // Indices come in threes and each must name a vertex. They are checked up front because the
    // loops below index without checks.
    if (vertices.empty() || triangles.size() < 3 || triangles.size() % 3 != 0) return nullptr;
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return nullptr;
    // Bullet's BVH triangle mesh is meant for static geometry, so a collider on a body becomes a
    // hull even when convex is false. The hull uses the vertices alone and fills in dents.
    if (convex || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false postpones the bounding box update, which is then done once for all points.
        for (const Vector3& v : vertices)
            hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        // A hull grows outward by its margin: keep it thin.
        hull->setMargin(0.005f);
        return hull;
    }
    // The scale is baked into the copied vertices, so a new world scale needs a new shape.
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < triangles.size(); i += 3)
        mesh->addTriangle(ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i])], scale)),
                          ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 1])], scale)),
                          ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 2])], scale)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The Bullet shape keeps only a pointer to the triangles, so the collider takes ownership of
    // them; they must last as long as the shape is in use.
    mesh_ = std::move(mesh);
    return shape;
}

// Swapping the vertices for the same number of others gives an equal signature, so the comparison
// does not see that change.
int MeshCollider::Signature(float* out) const {
    // Sizes only: comparing every vertex each step would cost as much as the mesh.
    const float v[] = {static_cast<float>(vertices.size()), static_cast<float>(triangles.size()),
                       convex ? 1.f : 0.f};
    std::copy(std::begin(v), std::end(v), out);
    return 3;
}

// --------------------------------------------------------------------------------------------- body

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_ && world_) world_->Forget(*this);
}

void Rigidbody::Attached() {
    world_ = World();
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
    // The pending value is stored even when isKinematic is set, since that test applies only once
    // a Bullet body exists.
    if (!rb_) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic) return;
    rb_->activate(true); // a sleeping body would drop the write
    // The linear factor blanks axes where it is 0: (3, 4, 5) with factor (1, 0, 1) becomes (3, 0,
    // 5).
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
    // Only the rotation bits change, so position freezes survive both ways.
    constraints = on ? constraints | Freeze::Rotation : constraints & ~Freeze::Rotation;
}

// Adds to one of four sums and leaves the Bullet body untouched; queued_ marks that something
// waits to be applied. The modes measure different quantities, so their sums cannot be merged. Two
// calls with (0, 5, 0) in one mode add (0, 10, 0).
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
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
    // Only the rotation is used, so the object's scale does not change the force. It is the
    // rotation at the time of the call, not at a later step.
    AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
    AddForce(f, mode);
    // The lever arm runs from the centre of mass: p one unit along x from it with f (0, 10, 0)
    // adds torque (0, 0, 10). A force through the centre adds none.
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
    // Records a target and leaves the transform as it is; a later call replaces it. SetPosition,
    // by contrast, writes the transform directly.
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
    // Velocities are cleared before the state changes, so the body does not resume its old motion
    // when woken.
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

// Values go through the setters, so a velocity waits when there is no Bullet body and is ignored
// on a kinematic one that has it. True therefore means that the path is known, not that the value
// took effect. isSleeping can be read but not written.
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
    return false;
}

ConstantForce::~ConstantForce() {
    if (registered_ && world_) world_->ConstantForceLive(*this, false);
}

void ConstantForce::Attached() {
    world_ = World();
}

void ConstantForce::LiveChanged(bool live) {
    if (world_) world_->ConstantForceLive(*this, live);
}

// ------------------------------------------------------------------------------------------- joints

Joint::Joint() = default;

Joint::~Joint() {
    if (registered_ && world_) world_->Forget(*this);
}

void Joint::Attached() {
    world_ = World();
}

void Joint::LiveChanged(bool live) {
    // A broken joint is not brought back when its object goes live again. When it stops being
    // live, it is forgotten instead of being reported through JointLive.
    if (world_ && !broken_) world_->JointLive(*this, live);
    if (world_ && broken_ && !live) world_->Forget(*this);
}

void Joint::Detached() {
    if (world_) world_->Forget(*this);
}

float HingeJoint::angle() const {
    // The cast gives null both without a constraint and for one of another kind, and the angle
    // then reads 0. Bullet works in radians, so pi/2 comes out as 90.
    auto* h = dynamic_cast<btHingeConstraint*>(constraint());
    return h ? h->getHingeAngle() * SIMD_DEGS_PER_RAD : 0.f;
}

// ------------------------------------------------------------------------------------------ queries

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, bool hitTriggers) {
    return RequireWorld().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              bool includeTriggers) {
    return RequireWorld().OverlapSphere(center, radius, layerMask, includeTriggers);
}

Vector3 Physics::gravity() {
    return RequireWorld().gravity();
}

void Physics::SetGravity(const Vector3& g) {
    RequireWorld().SetGravity(g);
}

int Physics::NameToLayer(std::string_view name) {
    return Engine::Current().project().LayerIndex(name);
}

std::string Physics::LayerToName(int layer) {
    return Engine::Current().project().LayerName(layer);
}

int Physics::GetMask(std::initializer_list<std::string_view> names) {
    // Built unsigned because layer 31 lands on the sign bit of the returned int. Layers 0 and 3
    // give 1 + 8 = 9; names with a negative index are skipped, so a list of only such names gives
    // 0.
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
    return static_cast<int>(mask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Checked before the world is looked up, so bad layers log an error and return even where no
    // world is running.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::Error("IgnoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(a) + ", " +
                         std::to_string(b) + ")",
                     nullptr);
        return;
    }
    RequireWorld().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !RequireWorld().LayersCollide(a, b);
}

} // namespace platform

// Collider has pure virtual methods and cannot be created itself, hence NoFactory. The physics
// components registered here share the order -1000, so none is placed before another by that
// value.
PLATFORM_REGISTER(platform::Collider, platform::Component, FIELDS(isTrigger, material), .NoFactory(),
                  ORDER(-1000))
PLATFORM_REGISTER(platform::BoxCollider, platform::Collider, FIELDS(center, size), ORDER(-1000))
PLATFORM_REGISTER(platform::SphereCollider, platform::Collider, FIELDS(center, radius), ORDER(-1000))
PLATFORM_REGISTER(platform::CapsuleCollider, platform::Collider, FIELDS(center, radius, height, direction),
                  ORDER(-1000))
PLATFORM_REGISTER(platform::MeshCollider, platform::Collider, FIELDS(vertices, triangles, convex),
                  ORDER(-1000))
PLATFORM_REGISTER(platform::Rigidbody, platform::Component,
                  FIELDS(mass, drag, angularDrag, useGravity, isKinematic, interpolation, constraints),
                  ORDER(-1000))
PLATFORM_REGISTER(platform::ConstantForce, platform::Component,
                  FIELDS(force, relativeForce, torque, relativeTorque), ORDER(-1000))
PLATFORM_REGISTER(platform::Joint, platform::Component,
                  FIELDS(connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, breakForce,
                         breakTorque),
                  .NoFactory(), ORDER(-1000))
PLATFORM_REGISTER(platform::FixedJoint, platform::Joint, ORDER(-1000))
PLATFORM_REGISTER(platform::SpringJoint, platform::Joint, FIELDS(spring, damper, minDistance, maxDistance),
                  ORDER(-1000))
PLATFORM_REGISTER(platform::HingeJoint, platform::Joint, FIELDS(axis, useLimits, limits), ORDER(-1000))
