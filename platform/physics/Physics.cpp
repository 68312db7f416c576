/*
 * A static front for the current physics world: queries and settings fetch the world through
 * RequireWorld and forward to it, so no world is cached here between calls. The layer name
 * functions ask the current engine's project instead, and GetMask builds on them, so these three
 * do not ask for a world.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Throws MissingReference instead of returning null, so callers use the result without a check.
PhysicsWorld& RequireWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) throw MissingReference("No physics world is running");
    return *w;
}

} // namespace

Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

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

// Sets one bit per name found: layers 0 and 3 give 1 | 8 = 9. A name with a negative index is left
// out without an error, and an empty list gives 0.
int Physics::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names)
        if (int i = NameToLayer(n); i >= 0) mask |= 1u << i;
    return static_cast<int>(mask);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Checked before the world is fetched, so a bad index is logged and ignored even when no world
    // is running.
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
