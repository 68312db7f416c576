// Ray casts, sphere overlaps, layers and the collision matrix; joints.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "platform/Prelude.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::Collider;
using platform::Physics;
using platform::RaycastHit;
using platform::Rigidbody;
using platform::testing::World;

namespace {

// Wraps a comma-separated list of JSON objects in the document that World loads. Callers pass the
// objects without the enclosing brackets, and an empty string gives a scene with no objects.
std::string Scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + objects + "]}";
}

// Along +x: a trigger at 2, A (layer 0) at 5, B (layer 8, on a body) at 10, C (layer 31) at 15; unit boxes.
const char* kRayScene = R"({"objects": [
    {"name": "Trigger", "position": [2, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "A", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "B", "position": [10, 0, 0], "layer": 8, "components": [{"type": "BoxCollider"},
        {"type": "Rigidbody", "isKinematic": true}]},
    {"name": "C", "position": [15, 0, 0], "layer": 31, "components": [{"type": "SphereCollider"}]},
    {"name": "Hidden", "position": [20, 0, 0], "layer": 2, "components": [{"type": "BoxCollider"}]}
]})";

// Each row casts one ray into the same unchanged scene, so rows are independent of each other. The
// expected distances run to the near surface, not the centre: A's unit box at x = 5 has its face
// at 4.5, and the ball C at 15 is reached at 14.5.
TEST(RaycastTest, NearestHitHonoursMaskDistanceAndTriggers) {
    World w(kRayScene);
    struct Row {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        bool triggers;
        // Also decides whether a hit is expected, so a row with null here has its distance
        // ignored.
        const char* hit; // null: no hit
        float distance;
    };
    const float inf = Physics::kInfinity;
    // B's face at 9.5 lies between the two limits 9 and 9.6, which pins the cut-off. From x = 17
    // only Hidden is ahead, with its face at 19.5, hence 2.5. The zero direction expects no hit.
    // Layer 31 is shifted as unsigned because its bit is the sign bit of an int mask.
    const Row rows[] = {
        {"triggers are hit",
         {0, 0, 0},
         {1, 0, 0},
         inf,
         Physics::kDefaultRaycastLayers,
         true,
         "Trigger",
         1.5f},
        {"triggers skipped", {0, 0, 0}, {1, 0, 0}, inf, Physics::kDefaultRaycastLayers, false, "A", 4.5f},
        {"layer 8 only", {0, 0, 0}, {1, 0, 0}, inf, 1 << 8, true, "B", 9.5f},
        {"layer 31 only", {0, 0, 0}, {1, 0, 0}, inf, static_cast<int>(1u << 31), true, "C", 14.5f},
        {"beyond the maximum", {0, 0, 0}, {1, 0, 0}, 9.f, 1 << 8, true, nullptr, 0},
        {"just within it", {0, 0, 0}, {1, 0, 0}, 9.6f, 1 << 8, true, "B", 9.5f},
        {"default mask skips Ignore Raycast",
         {17, 0, 0},
         {1, 0, 0},
         inf,
         Physics::kDefaultRaycastLayers,
         true,
         nullptr,
         0},
        {"all layers reach it", {17, 0, 0}, {1, 0, 0}, inf, Physics::kAllLayers, true, "Hidden", 2.5f},
        {"starting inside A does not report A", {5, 0, 0}, {1, 0, 0}, inf, 1, true, nullptr, 0},
        {"starting inside A reaches B", {5, 0, 0}, {1, 0, 0}, inf, Physics::kAllLayers, true, "B", 4.5f},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 0}, inf, Physics::kAllLayers, true, nullptr, 0},
        {"backwards", {12, 0, 0}, {-3, 0, 0}, inf, Physics::kAllLayers, true, "B", 1.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaycastHit hit;
        bool got = Physics::Raycast(row.origin, row.direction, &hit, row.maxDistance, row.mask, row.triggers);
        // The fatal form matters: going on after a mismatch could read an unfilled hit or build a
        // string from a null name.
        ASSERT_EQ(got, row.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name, row.hit);
        EXPECT_NEAR(hit.distance, row.distance, 1e-3);
        // The hit distance is in world units whatever the length of the direction. For the
        // backwards row, (-3, 0, 0) normalises to (-1, 0, 0), so the point is 12 - 1.5 = 10.5, B's
        // far face.
        EXPECT_NEAR(Vector3::Distance(hit.point, row.origin + row.direction.normalized() * row.distance), 0.f,
                    1e-3);
        // Rays run both ways along x, so only the size of the normal's x part is checked, not its
        // sign.
        EXPECT_NEAR(std::fabs(hit.normal.x), 1.f, 1e-4);
        // B is the one object in the scene with a Rigidbody; a hit on any of the others must leave
        // the pointer null.
        EXPECT_EQ(hit.rigidbody != nullptr, std::string(row.hit) == "B");
        EXPECT_EQ(&hit.transform()->gameObject(), &hit.collider->gameObject());
    }
}

// No step runs between the writes and the casts, so the queries themselves must pick up the new
// transform and layer. Moving A from 5 to 3.5 brings its near face to 3.
TEST(RaycastTest, AMovedColliderIsFoundAtItsNewPlaceAtOnce) {
    World w(kRayScene);
    w.Object("A").transform().SetPosition(Vector3(3.5f, 0, 0));
    RaycastHit hit;
    // Triggers are left out because the one at x = 2 shares layer 0 and would otherwise be the
    // nearest hit at 1.5.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), &hit, 100, 1, false));
    EXPECT_NEAR(hit.distance, 3.f, 1e-3);
    // A layer write takes effect at the next query too.
    w.Object("A").layer = 9;
    // A is the only object on layer 9, so this cast hits nothing unless the new layer has been
    // taken up.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::right(), &hit, 100, 1 << 9, false));
    EXPECT_EQ(hit.collider->gameObject().name, "A");
}

// Each write, in code or by field path, reaches the very next query, and so does each later one.
TEST(RaycastTest, ColliderFieldWritesReachTheNextQueryAtOnce) {
    World w(kRayScene);
    auto& a = w.Get<platform::BoxCollider>("A");
    auto& c = w.Get<platform::SphereCollider>("C");
    // Returns -1 for a miss, a value no row expects, so a miss shows up as a failed comparison
    // rather than a stale distance.
    auto nearest = [](int mask, bool triggers) {
        RaycastHit hit;
        if (!Physics::Raycast(Vector3::zero(), Vector3::right(), &hit, 100, mask, triggers)) return -1.f;
        return hit.distance;
    };
    struct Row {
        const char* name;
        std::function<void()> write;
        int mask;
        bool triggers;
        float distance;
    };
    // The rows build on each other and must stay in this order. A's near face is 5 - 1.5 = 3.5
    // once widened, 4 - 1.5 = 2.5 once its centre moves back, and 4 - 0.5 = 3.5 when the size
    // returns to 1 with the centre still moved. The ball at 15 gives 15 - 2 = 13, then 15 - 0.25 =
    // 14.75.
    const Row rows[] = {
        {"a wider box", [&] { a.size = Vector3(3, 1, 1); }, 1, false, 3.5f},
        {"its centre moved back", [&] { a.center = Vector3(-1, 0, 0); }, 1, false, 2.5f},
        {"by field path",
         [&] {
             w.Write("A.BoxCollider.size", platform::Json::array({1, 1, 1}));
         },
         1, false, 3.5f},
        {"the trigger made solid", [&] { w.Get<platform::BoxCollider>("Trigger").isTrigger = false; }, 1,
         false, 1.5f},
        {"and a trigger again", [&] { w.Write("Trigger.BoxCollider.isTrigger", true); }, 1, false, 3.5f},
        {"a larger ball", [&] { c.radius = 2.f; }, static_cast<int>(1u << 31), true, 13.f},
        {"a smaller one", [&] { w.Write("C.SphereCollider.radius", 0.25f); }, static_cast<int>(1u << 31),
         true, 14.75f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The query follows the write directly; a step in between would hide a write that only
        // reached physics during stepping.
        row.write();
        EXPECT_NEAR(nearest(row.mask, row.triggers), row.distance, 1e-3);
    }
    // The bounds must follow the last radius written by field path: 2 × 0.25 = 0.5.
    EXPECT_NEAR(c.bounds().size().x, 0.5f, 1e-3);
    // Repeats the last query after a step, to show that stepping does not bring back an earlier
    // shape.
    w.Step(1);
    EXPECT_NEAR(nearest(static_cast<int>(1u << 31), true), 14.75f, 1e-3);
    // A change within the vectors' approximate equality is a change all the same.
    auto& t = w.Get<platform::BoxCollider>("Trigger");
    // Exact equality sets the baseline, since the change that follows is only five millionths.
    ASSERT_EQ(t.bounds().size().x, 1.f);
    // If the setter skipped values that compare approximately equal, the bounds would stay at 1
    // and the next check would fail.
    t.size = Vector3(1.000005f, 1, 1);
    EXPECT_GT(t.bounds().size().x, 1.000003f);
}

// The query ball has radius 1 about the origin, so a collider counts when its nearest point is
// within 1. Near and Zone come to 0.7 and Crate to 0.9, while Gap stops at 1.02 and Far at 2.5.
// Gap's narrow miss guards against a test that is too generous.
TEST(OverlapSphereTest, FindsTouchingCollidersByLayerTriggersIncluded) {
    World w(Scene(R"(
        {"name": "Near", "position": [1.2, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
        {"name": "Far", "position": [3, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]},
        {"name": "Zone", "position": [0, 1.2, 0], "layer": 1, "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Crate", "position": [0, -1.4, 0], "layer": 1, "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "useGravity": false}]},
        {"name": "Gap", "position": [-1.52, 0, 0], "components": [{"type": "BoxCollider"}]})"));
    struct Row {
        int mask;
        bool triggers;
        std::vector<std::string> names;
    };
    // Masks are bit sets, not layer numbers: 1 selects layer 0 and 1 << 5 selects a layer with no
    // objects, which must give an empty list. The pair of rows with mask 2 differ only in the
    // trigger flag, which drops Zone.
    const Row rows[] = {
        {Physics::kAllLayers, true, {"Near", "Zone", "Crate"}},
        {2, true, {"Zone", "Crate"}}, // the mask value 2 is layer 1
        {2, false, {"Crate"}},
        {1, true, {"Near"}},
        {1 << 5, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mask " + std::to_string(row.mask));
        std::vector<std::string> names;
        for (Collider* c : Physics::OverlapSphere(Vector3::zero(), 1.0f, row.mask, row.triggers))
            names.push_back(c->gameObject().name);
        // Comparing vectors checks the order as well as the contents, so the results must come in
        // the order the objects have in the scene.
        EXPECT_EQ(names, row.names);
    }
}

// Ghost on layer 8 and Solid on layer 0 both start resting on the layer 9 floor, whose top is at y
// = 0, so a unit box rests at 0.5. Ignoring the pair 8 and 9 must then drop Ghost alone.
TEST(LayerTest, NamesComeFromTheProjectAndTheMatrixDecidesWhoCollides) {
    World w(Scene(R"(
        {"name": "Floor", "position": [0, -0.5, 0], "layer": 9, "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Ghost", "position": [0, 0.5, 0], "layer": 8, "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "constraints": 112}]},
        {"name": "Solid", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "constraints": 112}]})"));
    EXPECT_EQ(Physics::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Physics::LayerToName(4), "Water");
    // Default is layer 0 and Water layer 4, so the mask is 1 | 1 << 4 = 17.
    EXPECT_EQ(Physics::GetMask({"Default", "Water"}), 1 | 16);
    w.StepSeconds(1.0);
    // Shows that Ghost is really held up by the floor first; without this the later fall would not
    // prove that an existing contact was dropped.
    EXPECT_NEAR(w.Object("Ghost").transform().position().y, 0.5f, 0.01f);
    // A change at run time drops the existing pair too.
    Physics::IgnoreLayerCollision(8, 9);
    // The layers are asked for in the opposite order to the call above, because the matrix is
    // symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    w.StepSeconds(1.0);
    // One second of free fall is about 4.9 units, so -1 leaves a wide margin while still being
    // well below the floor's top.
    EXPECT_LT(w.Object("Ghost").transform().position().y, -1.f);
    EXPECT_NEAR(w.Object("Solid").transform().position().y, 0.5f, 0.01f);
}

TEST(LayerTest, TheProjectsLayerCollisionsAreReadAndBadEntriesNameTheirPlace) {
    const platform::testing::TempDir dir("corvel-physics-layers");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a World reads it. Each call replaces the previous contents.
    auto write = [&](const std::string& text) { std::ofstream(dir / "project.json") << text; };
    platform::testing::WorldOptions o;
    o.dataRoot = dir.path();
    // A pair may mix layer names and numbers, and may name one layer twice, which stops that layer
    // colliding with itself.
    write(R"({"layers": {"8": "Ghost"}, "layerCollisions": {"ignore": [["Ghost", 0], [9, 9]]}})");
    {
        // This World lives in its own block so that it is gone before the loop below creates
        // others.
        World w(o);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 9));
        // Layers 8 and 9 each appear in the list but never together, so their pair must still
        // collide.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    }
    struct Row {
        const char* text;
        const char* place;
    };
    // In order: an unknown layer name, a pair with one member, a layer number past 31, an unknown
    // key, and an array where an object belongs. The index in the place counts from 0, so the
    // second row blames entry 1 after a valid entry 0.
    const Row rows[] = {
        {R"({"layerCollisions": {"ignore": [["Default", "Nope"]]}})", "layerCollisions.ignore[0]"},
        {R"({"layerCollisions": {"ignore": [[0, 1], [0]]}})", "layerCollisions.ignore[1]"},
        {R"({"layerCollisions": {"ignore": [[0, 32]]}})", "layerCollisions.ignore[0]"},
        {R"({"layerCollisions": {"ignor": []}})", "layerCollisions.ignor"},
        {R"({"layerCollisions": []})", "layerCollisions"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        write(row.text);
        try {
            // The constructor is what reads the project file and must throw; the line after it
            // runs only if the bad text was accepted.
            World w(o);
            ADD_FAILURE() << "accepted";
        } catch (const platform::LoadError& e) {
            // The closing colon makes the place exact. Without it, "layerCollisions" would also
            // match an error reported deeper, such as "layerCollisions.ignore[0]".
            EXPECT_NE(std::string(e.what()).find("project.json: " + std::string(row.place) + ":"),
                      std::string::npos)
                << e.what();
        }
    }
}

// ------------------------------------------------------------------------------------------- joints

class Tracker : public Behaviour {
public:
    // One sample per physics step, so an index times the 0.02 s step gives a time. The spring test
    // relies on this.
    std::vector<float> xs, ys;
    void OnStep() override {
        xs.push_back(transform().position().x);
        ys.push_back(transform().position().y);
    }
};
PLATFORM_REGISTER(Tracker, platform::Behaviour)

// Counts the collisions of its object with one named other.
class HitCount : public Behaviour {
public:
    // Registered as a field, so the scene text sets it. Contacts with objects of other names add
    // nothing to the counters.
    std::string other;
    // Running totals that are never reset; tests take a copy before an action and compare
    // afterwards.
    int enters = 0, stays = 0, exits = 0;
    void OnContactBegin(const platform::Contact& c) override { enters += c.gameObject().name == other; }
    void OnContactHold(const platform::Contact& c) override { stays += c.gameObject().name == other; }
    void OnContactEnd(const platform::Contact& c) override { exits += c.gameObject().name == other; }
};
PLATFORM_REGISTER(HitCount, platform::Behaviour, FIELDS(other))

TEST(JointTest, NoJointLetsItsTwoBodiesCollide) {
    // A crate (0.5 wide, damped by drag) jointed to a kinematic lift whose unit box it overlaps, or, made
    // at run time, resting on top of it. Through each other, each joint does what it would with nothing in
    // the way.
    struct Row {
        const char* name;
        // Component text appended to the crate in the scene. It is not used when the joint is made
        // at run time.
        const char* joint;
        bool madeAtRunTime;
        Vector3 start;  // the crate, from the lift's centre
        Vector3 target; // where the joint takes it
        int constraints = 120;
    };
    // The crate's half width 0.25 plus the lift's 0.5 is 0.75, so a start of 0.6 overlaps and 0.75
    // just touches. The spring rows settle at the lift's centre less the sag of weight over
    // stiffness, 9.81 / 500 ≈ 0.02. The hinge's anchor at -0.6 cancels the start offset, which
    // puts the pivot on the lift's centre.
    const Row rows[] = {
        {"spring to the lift's centre",
         R"({"type": "SpringJoint", "spring": 500, "damper": 8, "autoConfigureConnectedAnchor": false,
             "connectedAnchor": [0, 0, 0], "connectedBody": "Lift"})",
         false,
         {0.6f, 0, 0},
         {0, -9.81f / 500, 0}},
        {"spring made while resting on the lift",
         R"({"type": "SpringJoint", "spring": 500, "damper": 8, "autoConfigureConnectedAnchor": false,
             "connectedAnchor": [0, 0, 0], "connectedBody": "Lift"})",
         true,
         {0, 0.75f, 0},
         {0, -9.81f / 500, 0}},
        {"fixed", R"({"type": "FixedJoint", "connectedBody": "Lift"})", false, {0.6f, 0, 0}, {0.6f, 0, 0}},
        // Pivot at the lift's centre: the crate swings down to hang below it.
        {"hinge",
         R"({"type": "HingeJoint", "anchor": [-0.6, 0, 0], "axis": [0, 0, 1], "connectedBody": "Lift"})",
         false,
         {0.6f, 0, 0},
         {0, -0.6f, 0},
         56},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Vector3 lift(0, 3, 0);
        const Vector3 at = lift + row.start;
        World w(Scene(R"({"name": "Lift", "position": [0, 3, 0], "components": [{"type": "BoxCollider"},
                {"type": "Rigidbody", "isKinematic": true}, {"type": "HitCount", "other": "Crate"}]},
            {"name": "Crate", "position": [)" +
                      std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
                      R"(], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                {"type": "Rigidbody", "drag": 4, "angularDrag": 2, "constraints": )" +
                      std::to_string(row.constraints) + R"(}, {"type": "HitCount", "other": "Lift"})" +
                      (row.madeAtRunTime ? std::string() : std::string(", ") + row.joint) + "]}"));
        auto& crate = w.Get<HitCount>("Crate");
        // This branch builds a SpringJoint by hand with the row's spring and damper values
        // repeated; a run-time row with another joint would need code of its own here.
        if (row.madeAtRunTime) {
            w.StepSeconds(1.0);
            ASSERT_GT(crate.stays, 0) << "rests on the lift before the joint";
            ASSERT_NEAR(w.Object("Crate").transform().position().y, at.y, 0.01f);
            auto* joint = w.Object("Crate").AddComponent<platform::SpringJoint>();
            joint->spring = 500;
            joint->damper = 8;
            joint->autoConfigureConnectedAnchor = false;
            joint->connectedBody = &w.Get<Rigidbody>("Lift");
            w.Step(1);
            EXPECT_EQ(crate.exits, 1) << "the contact ends when the joint is made";
            // Taken after the contact has ended, so any growth over the next four seconds means
            // the two bodies touch again.
            const int stays = crate.stays;
            w.StepSeconds(4.0);
            EXPECT_EQ(crate.stays, stays);
            // Gone, it lets them collide again.
            const Vector3 held = w.Object("Crate").transform().position();
            const int enters = crate.enters;
            platform::Destroy(joint);
            // Destroy is only queued and takes effect at the end of a frame, so the second step is
            // the first to run without the joint and to begin the contact.
            w.Step(2);
            EXPECT_EQ(crate.enters, enters + 1);
            w.StepSeconds(2.0);
            // The spring held the crate deep inside the lift, so once they collide again it must
            // be pushed out by a clear distance.
            EXPECT_GT(Vector3::Distance(w.Object("Crate").transform().position(), held), 0.3f);
            // The checks after the branch expect the crate at the joint's target, and here the
            // joint is gone.
            continue;
        } else {
            w.StepSeconds(4.0);
            // A joint loaded with the scene must suppress the contact from the very first step,
            // even though the two boxes start overlapped.
            EXPECT_EQ(crate.enters + crate.stays + crate.exits, 0);
        }
        const Vector3 offset = w.Object("Crate").transform().position() - lift;
        EXPECT_NEAR(Vector3::Distance(offset, row.target), 0.f, 0.05f)
            << offset.x << ", " << offset.y << ", " << offset.z;
        EXPECT_EQ(crate.enters, w.Get<HitCount>("Lift").enters);
    }
}

// The crate rests on the ground while jointed to a post it does not touch. Both making and
// breaking the joint must leave the ground contact unbroken, seen as one begin, no end and steady
// holds.
TEST(JointTest, MakingAndBreakingAJointLeavesTheBodysOtherContactsAlone) {
    World w(Scene(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "constraints": 120}, {"type": "HitCount", "other": "Ground"}]},
        {"name": "Post", "position": [2, 1, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "isKinematic": true}]})"));
    w.StepSeconds(1.0);
    // This counter sits on the crate and counts its contacts with Ground.
    auto& ground = w.Get<HitCount>("Crate");
    ASSERT_EQ(ground.enters, 1);
    auto* joint = w.Object("Crate").AddComponent<platform::FixedJoint>();
    joint->connectedBody = &w.Get<Rigidbody>("Post");
    joint->breakForce = 50;
    Ref<platform::FixedJoint> ref = joint;
    w.StepSeconds(0.5);
    // The joint must survive normal load first, so that the later break is due to the post's jump
    // alone.
    ASSERT_TRUE(ref);
    // Torn off in a step by the post jumping away sideways.
    auto& post = w.Get<Rigidbody>("Post");
    // Half a unit in one 0.02 s step is a speed of 25 units per second, far more than a joint
    // limited to a force of 50 can pass on to the crate.
    post.MovePosition(post.position() + Vector3(0.5f, 0, 0));
    w.StepSeconds(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ground.enters, 1);
    EXPECT_EQ(ground.exits, 0);
    // Two seconds in total make about 100 steps; 90 allows for the steps that do not report a
    // hold.
    EXPECT_GT(ground.stays, 90);
}

// Rows without gravity start 1 unit from the anchor with no damping and check the period. Rows
// with gravity start at the anchor and check the resting sag, for example 9.81 / 50 ≈ 0.196.
TEST(SpringJointTest, PeriodAndSagMatchTheSpringFormula) {
    struct Row {
        float k, c, mass;
        bool gravity;
    };
    const Row rows[] = {
        {10, 0, 1, false}, {100, 0, 1, false}, {10, 0, 4, false}, {50, 5, 1, true}, {500, 8, 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE("k " + std::to_string(row.k) + " c " + std::to_string(row.c) + " m " +
                     std::to_string(row.mass));
        World w(Scene(
            std::string(R"({"name": "Ball", "position": [)") + (row.gravity ? "0, 0, 0" : "1, 0, 0") +
            R"(], "components": [{"type": "SphereCollider", "radius": 0.2},
                {"type": "Rigidbody", "angularDrag": 0, "mass": )" +
            std::to_string(row.mass) + R"(, "useGravity": )" + (row.gravity ? "true" : "false") +
            R"(}, {"type": "SpringJoint", "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0, 0],
                 "spring": )" +
            std::to_string(row.k) + R"(, "damper": )" + std::to_string(row.c) +
            R"(}, {"type": "Tracker"}]})"));
        w.StepSeconds(10.0);
        auto& t = w.Get<Tracker>("Ball");
        if (row.gravity) {
            // Stable and settled at m·g/k below the anchor.
            EXPECT_NEAR(t.ys.back(), -row.mass * 9.81f / row.k, 1e-3);
            // Dropped from rest at the anchor, even an undamped ball sinks no more than twice its
            // sag, about 0.39 for the softest row, so passing -1 means the simulation is gaining
            // energy.
            for (float y : t.ys)
                EXPECT_GT(y, -1.f);
        } else {
            // Zero crossings from + to −, then the mean gap between them.
            std::vector<double> crossings;
            // The crossing lies between two samples, so it is placed by linear interpolation. With
            // 0.03 then -0.01, the fraction is -0.01 / -0.04 = 0.25, so the crossing is 0.005 s
            // before sample i.
            for (size_t i = 1; i < t.xs.size(); ++i)
                if (t.xs[i - 1] > 0 && t.xs[i] <= 0)
                    crossings.push_back(static_cast<double>(i) * 0.02 -
                                        0.02 * t.xs[i] / (t.xs[i] - t.xs[i - 1]));
            // The slowest row has a period near 3.97 s and crosses at about 1, 5 and 9 s, so a
            // ten-second run just yields three. This also keeps the division below from being by
            // zero.
            ASSERT_GE(crossings.size(), 3u);
            double period =
                (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
            // The ideal period is 2π√(m/k), about 1.99 s for k = 10 and m = 1; the 3% tolerance
            // allows for the error of fixed steps.
            double ideal = 2 * M_PI * std::sqrt(row.mass / row.k);
            EXPECT_NEAR(period, ideal, ideal * 0.03);
        }
    }
}

TEST(HingeJointTest, AHingeHoldsUntilItsBreakForceIsExceededAndThenReadsAbsent) {
    struct Row {
        const char* name;
        float breakForce;
        bool zeroLater; // set breakForce to 0 after a second
        bool broken;
    };
    // The door weighs 2 × 9.81 ≈ 19.6, so a limit of 1 gives way at once while 999 holds until it
    // is set to zero.
    const Row rows[] = {
        {"strong", 1e6f, false, false},
        {"weak", 1.f, false, true},
        {"set to zero at run time", 999.f, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World w(Scene(
            R"({"name": "Door", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 0.2, 0.2]},
                {"type": "Rigidbody", "mass": 2}, {"type": "HingeJoint", "anchor": [-1, 0, 0], "axis": [0, 0, 1],
                 "useLimits": true, "limits": {"min": -10, "max": 10}, "breakForce": )" +
            std::to_string(row.breakForce) + "}]}"));
        Ref<platform::HingeJoint> hinge = w.Object("Door").GetComponent<platform::HingeJoint>();
        w.StepSeconds(1.0);
        if (row.zeroLater) {
            ASSERT_TRUE(hinge);
            hinge->breakForce = 0;
            // One step is enough for the load to exceed a limit of zero and for the joint to be
            // removed.
            w.Step(1);
        }
        w.StepSeconds(1.0);
        EXPECT_EQ(!hinge, row.broken);
        float y = w.Object("Door").transform().position().y;
        if (row.broken) {
            // The door released late has only about one second to fall, roughly 4.9 units, so the
            // bound suits both broken rows.
            EXPECT_LT(y, -3.f); // fell freely
        } else {
            // Limited to ±10° about the pivot at the origin: the centre stays within 1·sin(10°).
            EXPECT_GT(y, -std::sin(10.5f * 3.14159f / 180.f));
            // The door must also have swung down onto its limit; one that stayed level would pass
            // the check above.
            EXPECT_LT(y, -0.05f);
            EXPECT_NEAR(std::fabs(hinge->angle()), 10.f, 1.f);
        }
    }
}

// A shot that removes itself in a step or in the frame's update.
class SpentShot : public Behaviour {
public:
    bool inStep = false;
    // Exactly one of the two callbacks acts, chosen by the flag, so the removal is queued either
    // during the physics step or in the later update of the same frame.
    void OnStep() override {
        if (inStep) platform::Destroy(&gameObject());
    }
    void OnUpdate() override {
        if (!inStep) platform::Destroy(&gameObject());
    }
};
PLATFORM_REGISTER(SpentShot, platform::Behaviour, FIELDS(inStep))

// The joint's removal (queued by the step that breaks it) and the shot's (queued before or after it) are
// handled together at the end of the frame; each takes only its own target.
TEST(HingeJointTest, AJointBreakingInTheFrameAShotRemovesItselfRemovesBoth) {
    // Both orders of queuing are tried. The hinge has a break force of 0, so it gives way in the
    // first step, and the shot starts well clear of the door so that the two do not touch.
    for (bool inStep : {true, false}) {
        SCOPED_TRACE(inStep ? "shot removed in the step, before the joint breaks" : "shot removed after");
        World w(Scene(R"({"name": "Door", "position": [1, 0, 0], "components": [
                {"type": "BoxCollider", "size": [1, 0.2, 0.2]}, {"type": "Rigidbody", "mass": 2},
                {"type": "HingeJoint", "anchor": [-1, 0, 0], "axis": [0, 0, 1], "breakForce": 0}]},
            {"name": "Shot", "position": [5, 0, 0], "components": [{"type": "SphereCollider"},
                {"type": "Rigidbody"}, {"type": "SpentShot", "inStep": )" +
                      std::string(inStep ? "true" : "false") + "}]}"));
        // The references are taken before the step because they read absent once their target is
        // destroyed, which a plain pointer could not show.
        Ref<platform::HingeJoint> hinge = w.Object("Door").GetComponent<platform::HingeJoint>();
        Ref<GameObject> door = &w.Object("Door");
        Ref<GameObject> shot = &w.Object("Shot");
        w.Step(1);
        EXPECT_FALSE(hinge);
        EXPECT_FALSE(shot);
        // Fatal because the door is dereferenced next. It must outlive its hinge and keep its
        // other components.
        ASSERT_TRUE(door);
        EXPECT_NE(door->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(door->GetComponent<platform::BoxCollider>(), nullptr);
        w.StepSeconds(1.0);
        EXPECT_LT(door->transform().position().y, -3.f); // nothing holds it any more
    }
}

// The rock is an ordinary body under gravity, so both its height and its sideways motion depend on
// the joint to the kinematic hero. The two balls start 1.2 apart with radii adding to 0.8, so
// contact plays no part.
TEST(FixedJointTest, AFixedJointMadeAtRunTimeCarriesTheBodyAlong) {
    World w(Scene(R"(
        {"name": "Hero", "position": [0, 2, 0], "components": [{"type": "SphereCollider"},
            {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Rock", "position": [1.2, 2, 0], "components": [{"type": "SphereCollider", "radius": 0.3},
            {"type": "Rigidbody"}]})"));
    w.Step(1);
    auto* joint = w.Object("Rock").AddComponent<platform::FixedJoint>();
    joint->connectedBody = &w.Get<Rigidbody>("Hero");
    auto& hero = w.Object("Hero").transform();
    for (int i = 0; i < 30; ++i) {
        // Each target is measured from the hero's current position, so the step after it must run
        // before the next move. Thirty moves of 0.05 carry the hero 1.5 units.
        w.Get<Rigidbody>("Hero").MovePosition(hero.position() + Vector3(0.05f, 0, 0));
        w.Step(1);
    }
    Vector3 rock = w.Object("Rock").transform().position();
    // The joint keeps the offset the bodies had when it was made, so the gap must still be 1.2
    // after the ride.
    EXPECT_NEAR(rock.x - hero.position().x, 1.2f, 0.05f);
    EXPECT_NEAR(rock.y, 2.f, 0.05f);
    // Destroyed, it reads absent and the rock falls.
    Ref<platform::FixedJoint> ref = joint;
    // The raw pointer must not be used after this; the reference taken just before is what shows
    // the removal.
    platform::Destroy(joint);
    w.StepSeconds(1.0);
    EXPECT_FALSE(ref);
    // From a height of 2, a second of free fall ends near -2.9.
    EXPECT_LT(w.Object("Rock").transform().position().y, 0.f);
}

} // namespace
