#pragma once

#include "platform/core/Vector.h"

namespace platform {

// Axis-aligned 2D rectangle with its origin at the bottom-left corner (y grows upwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position_, const Vector2& size_)
        : x(position_.x), y(position_.y), width(size_.x), height(size_.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }

    // Min edges are inside, max edges are not, so rects tiling a grid never both contain a point.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Rects that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
};

// Half-line from origin along a unit direction. A zero direction stays zero (a degenerate ray).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned 3D box stored as centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the extents.
    constexpr Bounds(const Vector3& center_, const Vector3& size_) : center(center_), extents(size_ * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& minPoint, const Vector3& maxPoint);

    // The surface counts as inside.
    bool Contains(const Vector3& point) const;
    // The point itself when inside, otherwise the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // Boxes that touch intersect.
    bool Intersects(const Bounds& other) const;
    // Distance along the ray to where it enters the box; 0 when the origin is already inside. On a miss it
    // returns false with distance 0.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

// Infinite plane: points p with Dot(normal, p) + distance == 0. The normal is unit length (zero for a
// degenerate plane); the positive side is the one the normal points to.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // Plane Dot(normal_, p) + distance_ == 0; a non-unit normal_ is normalised with the equation rescaled.
    Plane(const Vector3& normal_, float distance_);
    Plane(const Vector3& normal_, const Vector3& point);
    // Through three points; the normal is Cross(b - a, c - a). Collinear points give a zero normal.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    constexpr float GetDistanceToPoint(const Vector3& point) const {
        return Vector3::Dot(normal, point) + distance;
    }
    // True on the side the normal points to.
    constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // enter is the signed distance along the ray to the plane. Returns true only for a hit in front of the
    // origin; a plane behind gives false with a negative enter, a parallel ray gives false with enter 0.
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace platform
