#pragma once
// Queries and settings of the physics world; the Bullet objects stay inside the physics module.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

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
