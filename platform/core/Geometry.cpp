/*
 * Answers box and plane queries from corners and signed distances. Boxes store only centre and
 * half-size, so the tests derive min() and max() on each call, and growing to take in a point
 * rebuilds both fields through SetMinMax. The ray tests write their distance to an out parameter
 * even when they return false.
 */
#include "platform/core/Geometry.h"

#include "platform/core/Mathf.h"

namespace platform {

// Bounds

void Bounds::SetMinMax(const Vector3& minPoint, const Vector3& maxPoint) {
    // extents comes first because center is derived from it: x from 2 to 6 gives extents 2, then
    // center 4.
    extents = (maxPoint - minPoint) * 0.5f;
    center = minPoint + extents;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    // Clamps each axis separately, so in a box spanning 0 to 4 a coordinate of 7 becomes 4 and one
    // of 3 stays.
    return Vector3::Min(Vector3::Max(point, min()), max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners suffice, since every other corner mixes their coordinates.
    Encapsulate(other.min());
    Encapsulate(other.max());
}

void Bounds::Expand(float amount) {
    Expand(Vector3(amount, amount, amount));
}

void Bounds::Expand(const Vector3& amount) {
    // Half goes to each side: size 4 expanded by 2 has extents 3, hence size 6.
    extents += amount * 0.5f;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: intersect the ray's parameter interval with each axis' [entry, exit] interval.
    const Vector3 lo = min();
    const Vector3 hi = max();
    // Starting at 0 rejects boxes wholly behind the origin and yields 0 from inside.
    float tEnter = 0.0f;
    float tExit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (d == 0.0f) {
            // Parallel to this slab: either always inside it or never.
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        // Dividing (rather than multiplying by 1/d) keeps 0/tiny at 0 instead of 0*inf = NaN.
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction meets the high face first, so the pair is put in entry, exit order.
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        tEnter = Mathf::Max(tEnter, t0);
        tExit = Mathf::Min(tExit, t1);
        if (tEnter > tExit) {
            distance = 0.0f;
            return false;
        }
    }
    distance = tEnter;
    return true;
}

// Plane

Plane::Plane(const Vector3& normal_, float distance_) : normal(normal_.normalized()) {
    // Rescale the equation with the normal so that the plane itself does not move.
    const float mag = normal_.magnitude();
    // Normal (0, 2, 0) with distance 6 becomes (0, 1, 0) with 3; both describe y = -3.
    distance = mag < Vector3::kEpsilon ? 0.0f : distance_ / mag;
}

// normal is declared before distance and so initialised first, which lets the dot product use the
// unit normal.
Plane::Plane(const Vector3& normal_, const Vector3& point)
    : normal(normal_.normalized()), distance(-Vector3::Dot(normal, point)) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    // Five units above a plane, looking straight down, toPlane is -5 and along is -1, so enter is
    // 5.
    const float toPlane = -GetDistanceToPoint(ray.origin);
    if (Mathf::Abs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

} // namespace platform
