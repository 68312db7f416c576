// Collider shapes, compounds, materials, meshes and run-time changes of collider fields.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Prelude.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/World.h"

using platform::Collider;
using platform::Physics;
using platform::RaycastHit;
using platform::Rigidbody;
using platform::testing::World;

namespace {

// Wraps a comma-separated list of JSON objects in the envelope that World loads. The list goes in
// as it is, so the caller supplies the commas between objects and leaves none at the end.
std::string Scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + objects + "]}";
}

// Counts trigger callbacks on the object it sits on. The registration below lets a scene name it
// as a component "type", and a test then reads the counters through World::Get.
class TriggerCount : public Behaviour {
public:
    int enters = 0, exits = 0;
    void OnTriggerBegin(Collider&) override { ++enters; }
    void OnTriggerEnd(Collider&) override { ++exits; }
};
PLATFORM_REGISTER(TriggerCount, platform::Behaviour)

TEST(ColliderTest, BoundsFollowShapeCentreScaleAndRotation) {
    // Expected values: the ball's centre offset of 1 is scaled by 2, so its bounds centre on y =
    // 2, and its diameter is 2 * 0.5 * 2 = 2. The pill's height of 3 includes its round ends and
    // runs along z, which gives 1 x 1 x 3.
    World w(Scene(R"(
        {"name": "Box", "position": [1, 2, 3], "rotation": [0, 45, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Ball", "position": [0, 0, 0], "scale": [2, 2, 2], "components": [
            {"type": "SphereCollider", "radius": 0.5, "center": [0, 1, 0]}]},
        {"name": "Pill", "position": [0, 5, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 2}]})"));
    struct Row {
        const char* object;
        Vector3 center, size;
    };
    const float d = std::sqrt(2.f); // a unit box turned 45°
    const Row rows[] = {
        {"Box", {1, 2, 3}, {d, 1, d}},
        {"Ball", {0, 2, 0}, {2, 2, 2}},
        {"Pill", {0, 5, 0}, {1, 1, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.object);
        Bounds b = w.Object(row.object).GetComponent<Collider>()->bounds();
        EXPECT_NEAR(Vector3::Distance(b.center, row.center), 0.f, 1e-4);
        EXPECT_NEAR(Vector3::Distance(b.size(), row.size), 0.f, 1e-3);
    }
    auto* box = w.Object("Box").GetComponent<Collider>();
    Vector3 p = box->ClosestPointOnBounds(Vector3(10, 2, 3));
    // A point outside is clamped to the box's bounds, not to its turned faces: x = 10 becomes 1 +
    // 1.414 / 2 = 1.707. A point inside comes back unchanged.
    EXPECT_NEAR(p.x, 1 + d / 2, 1e-3);
    EXPECT_EQ(box->ClosestPointOnBounds(Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // The scene gives this box no material, so the name read here is that of the collider's
    // default one.
    EXPECT_EQ(w.Read("Box.BoxCollider.material.name"), "Default (Instance)");
}

TEST(ColliderTest, SeveralCollidersOnABodyAndItsChildrenFormOneBody) {
    // A dumbbell: two spheres on child objects of one body, resting on the ground on both.
    World w(Scene(R"(
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Bell", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "constraints": 112},
            {"type": "BoxCollider", "size": [2, 0.2, 0.2]}],
         "children": [
            {"name": "Left", "position": [-1, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
            {"name": "Right", "position": [1, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]}]})"));
    // The spheres start with their undersides 1.5 m above the ground, a fall of about 0.55 s, so
    // three seconds leave time to settle.
    w.StepSeconds(3.0);
    // The ground's top is at y = 0 and the spheres have radius 0.5, so the body rests at 0.5. The
    // bar's underside is then at 0.4 and carries nothing.
    EXPECT_NEAR(w.Object("Bell").transform().position().y, 0.5f, 5e-3);
    auto* right = w.Object("Bell/Right").GetComponent<Collider>();
    EXPECT_EQ(right->attachedRigidbody(), &w.Get<Rigidbody>("Bell"));
    // A ray finds the child collider, and names the body.
    RaycastHit hit;
    // The sphere's top is at y = 1 and the bar's at 0.6, so the ray meets the child's sphere
    // first.
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 0), Vector3::down(), &hit));
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.rigidbody, &w.Get<Rigidbody>("Bell"));
    // The hit's transform is that of the body's object, although the collider belongs to the child
    // "Right".
    EXPECT_EQ(&hit.transform()->gameObject(), &w.Object("Bell"));
    // Removing one child collider takes it out of the body; the body stands on the other.
    platform::Destroy(&w.Object("Bell/Left"));
    w.StepSeconds(1.0);
    ASSERT_TRUE(Physics::Raycast(Vector3(-1, 5, 0), Vector3::down(), &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Bell"); // the bar, not the removed sphere
    // The bar's top is at 0.5 + 0.1 = 0.6. With the left sphere still in the body the distance
    // would be 4, not 4.4.
    EXPECT_NEAR(hit.distance, 5 - 0.6f, 5e-3);
    EXPECT_NEAR(w.Object("Bell").transform().position().y, 0.5f, 5e-3);
}

TEST(ColliderTest, BouncinessCombinesByTheHigherMode) {
    struct Row {
        const char* ball;   // material of the ball
        const char* ground; // material of the ground
        float minPeak, maxPeak;
    };
    const Row rows[] = {
        {R"({"bounciness": 0.8})", R"({"bounciness": 0})", 0.5f, 1.2f},                     // average 0.4
        {R"({"bounciness": 0.8, "bounceCombine": 3})", R"({"bounciness": 0})", 2.f, 3.5f},  // maximum 0.8
        {R"({"bounciness": 0.8, "bounceCombine": 1})", R"({"bounciness": 0})", -1.f, 0.1f}, // minimum 0
        {R"({"bounciness": 0.8})", R"({"bounciness": 0, "bounceCombine": 2})", -1.f, 0.1f}, // multiply 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.ball) + " on " + row.ground);
        World w(Scene(std::string(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [20, 1, 20], "material": )") +
                      row.ground + R"(}]},
            {"name": "Ball", "position": [0, 5, 0], "components": [{"type": "SphereCollider", "radius": 0.5,
                "material": )" +
                      row.ball + R"(}, {"type": "Rigidbody", "constraints": 122, "angularDrag": 0}]})"));
        w.StepSeconds(1.2); // landed at about 1 s
        // Starts below any height the ball can reach, so the first sample replaces it. The window
        // opens after the landing, which keeps the drop itself out of the peak.
        float peak = -10;
        for (int i = 0; i < 40; ++i) {
            w.Step(1);
            // Height of the ball's underside above the ground, so a ball at rest reads about 0.
            // The lower limit of -1 in the rows without a bounce still catches a ball that fell
            // through.
            peak = std::max(peak, w.Object("Ball").transform().position().y - 0.5f);
        }
        EXPECT_GT(peak, row.minPeak);
        EXPECT_LT(peak, row.maxPeak);
    }
}

TEST(ColliderTest, MeshCollidersAreExactWhenStaticAndConvexOnABody) {
    // A ramp of two triangles and, on it, a convex tetrahedron body.
    World w(Scene(R"(
        {"name": "Floor", "components": [{"type": "MeshCollider",
            "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]], "triangles": [0, 2, 1, 0, 3, 2]}]},
        {"name": "Rock", "position": [0, 2, 0], "components": [{"type": "MeshCollider", "convex": true,
            "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1], [0, 1, 0]], "triangles": [0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3]},
            {"type": "Rigidbody", "constraints": 112}]},
        {"name": "Bad", "position": [20, 0, 0], "components": [{"type": "MeshCollider",
            "vertices": [[0, 0, 0]], "triangles": [0, 0, 7]}]})"));
    RaycastHit hit;
    // The point (3, 3) lies on the diagonal from vertex 0 to vertex 2, the edge both floor
    // triangles share, and clear of the rock, which covers only 0 to 1 in x and z.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 4, 3), Vector3::down(), &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    EXPECT_NEAR(hit.distance, 4.f, 1e-3);
    w.StepSeconds(2.0);
    // The rock's origin is a corner of its base, so its position reads 0 when it lies on the
    // floor.
    EXPECT_NEAR(w.Object("Rock").transform().position().y, 0.f, 0.02f);
    // Unusable geometry is reported, not simulated.
    EXPECT_TRUE(w.Logged("\"Bad\" has unusable geometry", platform::LogLevel::Warning));
}

TEST(ColliderTest, TriggerFlagAndTeleportsTakeEffectAtTheNextStep) {
    World w(Scene(R"(
        {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "TriggerCount"}]},
        {"name": "Ball", "position": [0, 0.5, 0], "components": [{"type": "SphereCollider", "radius": 0.3},
            {"type": "Rigidbody", "isKinematic": true}]})"));
    auto& zone = w.Get<TriggerCount>("Zone");
    w.Step(2);
    EXPECT_EQ(zone.enters, 0); // a solid box: no trigger event
    // A plain field write with no call to announce it; the next step has to notice the change
    // itself. The ball has been inside the box since the start, so the enter comes from the flag
    // and not from movement.
    w.Get<platform::BoxCollider>("Zone").isTrigger = true;
    w.Step(1);
    EXPECT_EQ(zone.enters, 1);
    // Teleported out: an exit; back in: an enter.
    w.Object("Ball").transform().SetPosition(Vector3(10, 0, 0));
    // Moving out is a real separation and gives an exit, unlike switching a collider off.
    w.Step(1);
    EXPECT_EQ(zone.exits, 1);
    w.Object("Ball").transform().SetPosition(Vector3(0.2f, 0, 0));
    w.Step(1);
    EXPECT_EQ(zone.enters, 2);
}

// A row of boxes thinned out in one frame, one switched off and an older one switched back on: the world
// still has exactly the live ones, and notices field writes on each of them.
TEST(ColliderTest, ManyRemovalsAndAnOlderColliderBackOnLeaveTheWorldInStep) {
    // The boxes are one unit wide and two apart, so a ray down at x = 2 * i can meet only box i.
    constexpr int kBoxes = 120;
    std::string objects;
    for (int i = 0; i < kBoxes; ++i)
        objects += (i ? ",\n" : "") + std::string(R"({"name": "B)") + std::to_string(i) +
                   R"(", "position": [)" + std::to_string(2 * i) +
                   R"(, 0, 0], "components": [{"type": "BoxCollider"}]})";
    World w(Scene(objects));
    auto box = [&](int i) -> platform::BoxCollider& {
        return w.Get<platform::BoxCollider>("B" + std::to_string(i));
    };
    box(3).SetEnabled(false);
    w.Step(1);
    // Removes 80 of the 120 boxes before the next step and leaves 0, 3, 6 and so on up to 117. Box
    // 3 survives while switched off, so it has to come back after the others have been thinned
    // out.
    for (int i = 0; i < kBoxes; ++i)
        if (i % 3 != 0) Destroy(&w.Object("B" + std::to_string(i)));
    w.Step(2);
    box(36).SetEnabled(false);
    box(3).SetEnabled(true); // older than every other live one
    w.Step(1);
    // Height of whatever lies under box i's place, or -1 when the ray meets nothing. Tops here are
    // at 0.5 or 1.5, so -1 cannot be mistaken for one.
    auto top = [](int i) {
        RaycastHit hit;
        return Physics::Raycast(Vector3(2.f * static_cast<float>(i), 5, 0), Vector3::down(), &hit, 10)
                   ? 5.f - hit.distance
                   : -1.f;
    };
    for (int i = 0; i < kBoxes; i += 3) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(top(i), i == 36 ? -1.f : 0.5f, 1e-3);
        // No step runs between this write and the ray below, so a query must pick up changed
        // fields by itself. Box 36 is written too while switched off, and must stay out of the
        // world.
        box(i).size = Vector3(1, 3, 1);
        EXPECT_NEAR(top(i), i == 36 ? -1.f : 1.5f, 1e-3);
    }
    for (int i = 1; i < kBoxes; i += 3)
        EXPECT_EQ(top(i), -1.f);
    box(36).SetEnabled(true);
    // Box 36 returns with the size it was given while off, again without a step in between.
    EXPECT_NEAR(top(36), 1.5f, 1e-3);
}

} // namespace
