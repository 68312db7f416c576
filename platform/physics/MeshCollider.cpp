/*
 * Builds a Bullet shape from vertices and triangle indices: a convex hull when convex is set or
 * the collider is on a body, otherwise a triangle mesh. Scale is multiplied into each vertex, so
 * the shape itself needs no scaling.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/Convert.h"

namespace platform {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale, bool onBody) const {
    const std::vector<Vector3>& vertices = this->vertices;
    const std::vector<int>& triangles = this->triangles;
    // Indices come in threes: 7 of them give no shape, and neither does an index outside the
    // vertices.
    if (vertices.empty() || triangles.size() < 3 || triangles.size() % 3 != 0) return nullptr;
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return nullptr;
    if (convex || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, so the box is worked out once, after the last
        // point.
        for (const Vector3& v : vertices)
            hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        // A hull grows outward by its margin: keep it thin.
        hull->setMargin(0.005f);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < triangles.size(); i += 3)
        mesh->addTriangle(ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i])], scale)),
                          ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 1])], scale)),
                          ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 2])], scale)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // Bullet's shape points to the mesh without owning it, so mesh_ must keep it alive while the
    // shape is in use.
    mesh_ = std::move(mesh);
    return shape;
}

// Needs room for three floats in out. A hull of 8 vertices and 36 indices gives 8, 36, 1, and
// moving a vertex leaves that unchanged.
int MeshCollider::Signature(float* out) const {
    // Sizes only: comparing every vertex each step would cost as much as the mesh.
    const float v[] = {static_cast<float>(vertices->size()), static_cast<float>(triangles->size()),
                       convex ? 1.f : 0.f};
    std::copy(std::begin(v), std::end(v), out);
    return 3;
}

} // namespace platform

PLATFORM_REGISTER(platform::MeshCollider, platform::Collider, FIELDS(vertices, triangles, convex),
                  ORDER(-1000))
