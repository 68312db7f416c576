// The follow components that scenes may carry beside the game camera.
#include <gtest/gtest.h>

#include "flow/CameraFollow.h"
#include "flow/SmoothLookFrame.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"

using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// Compares each axis on its own, so a failure names the axis that is off. The tolerance is per
// axis too, so two points can pass while slightly further apart than tol in a straight line.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(FollowPlane, StaysOverItsObjectInThePlayPlaneAtItsOwnDepth) {
    // The two depths differ on purpose: x and y must come from Hero, while z stays at Shadow's own
    // -9 instead of becoming 5.
    World w(R"({"objects": [{"name": "Hero", "position": [3, 4, 5]},
        {"name": "Shadow", "position": [0, 0, -9], "components": [{"type": "FollowPlane", "objectToFollow": "Hero"}]}]})");
    w.Step();
    ExpectNear(w.Object("Shadow").transform().position(), Vector3(3, 4, -9), 1e-6);
}

TEST(SmoothTargetFollow, EasesTowardTheTargetOrTheBodyJointMinusTheOffset) {
    struct Case {
        bool isJoint;
        Vector3 from;
    };
    // Target and joint lie on different axes, so easing toward the wrong one shows at once. Both
    // cases name T as target; only isJoint switches the source.
    for (const Case c : {Case{false, Vector3(10, 0, 0)}, Case{true, Vector3(0, 20, 0)}}) {
        World w(std::string(R"({"objects": [{"name": "T", "position": [10, 0, 0]},
            {"name": "Ch1_JNT_BodyMidd", "position": [0, 20, 0]},
            {"name": "F", "components": [{"type": "SmoothTargetFollow", "target": "T", "damping": 3,
              "followdistance": [0, 0, 5], "isJoint": )") +
                (c.isJoint ? "true" : "false") + "}]}]}");
        w.Step();
        // One frame covers damping times frame time, 3/30 = 0.1 of the way from the origin. For
        // the target, wanted is (10, 0, -5) and the result (1, 0, -0.5); for the joint, (0, 20,
        // -5) gives (0, 2, -0.5).
        const Vector3 wanted = c.from - Vector3(0, 0, 5);
        ExpectNear(w.Object("F").transform().position(), Vector3::Lerp(Vector3::zero(), wanted, 3.f / 30),
                   1e-4);
    }
}

TEST(SmoothLookFrame, FramesFromTheSideLooksAtItsTargetAndShootBringsItCloser) {
    const char* scene = R"({"objects": [{"name": "T", "position": [0, 0, 0]}, {"name": "Frame"},
        {"name": "Cam", "position": [-400, 0, 0], "components": [{"type": "SmoothLookFrame", "lookAtTarget": "T",
          "frameTarget": "Frame", "distance": 7}]}]})";
    World w(scene);
    // The scene's distance of 7 is already replaced before the first step, so a value set in scene
    // data has no effect here.
    EXPECT_EQ(w.Get<SmoothLookFrame>("Cam").distance, -400);
    w.Step();
    Transform& cam = w.Object("Cam").transform();
    ExpectNear(cam.position(), Vector3(-400, 0, 0), 1e-3);
    ExpectNear(cam.forward(), Vector3(1, 0, 0), 1e-4);
    // The press changes distance within one step, but the position eases after it: three seconds
    // are given to close the 300 units to within 1.
    InputDriver(w, InputDriver::Source::Device).Press("Shoot");
    w.Step();
    EXPECT_EQ(w.Get<SmoothLookFrame>("Cam").distance, -100);
    w.StepSeconds(3);
    EXPECT_NEAR(cam.position().x, -100, 1);
    // Without its frame target it does nothing.
    w.Write("Cam.SmoothLookFrame.frameTarget", nullptr);
    // A spot away from the framing position, so that any remaining follow would show as movement.
    cam.SetPosition(Vector3(5, 5, 5));
    w.Step();
    ExpectNear(cam.position(), Vector3(5, 5, 5), 1e-6);
}

TEST(CameraFollow, FollowsBehindItsTargetAndPullsInWhileTouchingSomethingSolid) {
    World w(R"({"objects": [
        {"name": "T", "position": [0, 0, 0]},
        {"name": "Filter", "components": [{"type": "MeshRenderer"}]},
        {"name": "Cam", "position": [0, 3.5, 7], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
            {"type": "CameraFollow", "target": "T", "waterFilter": "Filter"}]},
        {"name": "Rock", "position": [0, 3.5, 40], "components": [{"type": "BoxCollider", "size": [4, 4, 4]}]},
        {"name": "Pond", "tag": "Water", "position": [0, 3.5, -40],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]}]})");
    EXPECT_FALSE(w.Get<platform::MeshRenderer>("Filter").enabled());
    // The scene data has no object of this name, so it has to come into being during the load.
    EXPECT_NE(GameObject::Find("Camera Target"), nullptr);
    w.StepSeconds(2);
    Transform& cam = w.Object("Cam").transform();
    ExpectNear(cam.position(), Vector3(0, 3.5f, 7), 0.05f, "behind the target");
    ExpectNear(cam.forward(), Vector3(0, -3.5f, -7).normalized(), 0.01f, "looking at it");
    // Touching the rock: the offset shrinks by 1 % a frame down to the minimum distance.
    auto& follow = w.Get<CameraFollow>("Cam");
    // The rock lands right on the camera. The offset starts at length sqrt(3.5² + 7²), about 7.83,
    // and 7.83 * 0.99^45 is about 5, so the minimum is reached in some 45 frames, well inside the
    // 90 stepped here.
    w.Object("Rock").transform().SetPosition(Vector3(0, 3.5, 7));
    w.StepSeconds(3);
    EXPECT_TRUE(follow.camColliding);
    EXPECT_NEAR(follow.targetOffset.magnitude(), 5, 0.1);
    // Under water the filter shows.
    w.Object("Rock").transform().SetPosition(Vector3(0, 3.5, 40));
    // The camera has been pulled in by now, so the pond goes to its current position. Being a
    // trigger, the pond must show the filter without counting as a solid touch.
    w.Object("Pond").transform().SetPosition(cam.position());
    w.Step(2);
    EXPECT_TRUE(w.Get<platform::MeshRenderer>("Filter").enabled());
    EXPECT_FALSE(follow.camColliding);
}

TEST(CameraFollow, WithoutATargetItReportsOnceAtCreation) {
    World w(R"({"objects": [{"name": "Cam", "components": [{"type": "CameraFollow"}]}]})");
    // Three steps, so that an error repeated every frame would push the count below past one. The
    // count covers errors from any source.
    w.Step(3);
    EXPECT_TRUE(w.Logged("'CameraFollow script' has no target assigned to it", platform::LogLevel::Error));
    EXPECT_EQ(w.Logs(platform::LogLevel::Error).size(), 1u);
}

TEST(ObjectFollow, WithoutAWaterFilterItCollapsesOntoItsTarget) {
    World w(R"({"objects": [{"name": "T", "position": [4, 2, 0]},
        {"name": "O", "position": [0, 10, 0], "rotation": [0, 45, 0],
         "components": [{"type": "objectfollow", "target": "T"}]}]})");
    // No offset is kept: the object ends on the target itself, although it began 8 units above it
    // and 4 to the side.
    w.StepSeconds(3);
    Transform& o = w.Object("O").transform();
    ExpectNear(o.position(), Vector3(4, 2, 0), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(o.rotation(), Quaternion::Euler(0, 45, 0)), 0, 1e-3); // never turns
}

} // namespace
