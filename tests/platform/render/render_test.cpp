// Render state: cameras, screen, materials, lines, particles.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Prelude.h"
#include "platform/render/Camera.h"
#include "platform/render/Cursor.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/testing/World.h"

using platform::Camera;
using platform::Json;
using platform::LineRenderer;
using platform::MeshRenderer;
using platform::ParticleSystem;
using platform::QualitySettings;
using platform::Screen;
using platform::testing::World;

namespace {

// The tests below share this scene. Side stands before Main but is untagged, so at first only Main
// can be the main camera. Cube lies 10 units ahead of Main and Other 10 units behind it, which
// gives one visible and one hidden renderer. Only Cube's material lists _TintColor.
const char* kScene = R"({"scene": "render", "objects": [
  {"name": "Side", "tag": "Untagged", "components": [{"type": "Camera"}]},
  {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Cube", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "shape": "cube",
     "materials": [{"name": "crate", "colors": [{"name": "_TintColor", "value": [1, 0, 0, 0.5]}]}]}]},
  {"name": "Other", "position": [0, 0, -10], "components": [{"type": "MeshRenderer"}]},
  {"name": "Laser", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]],
     "useWorldSpace": false, "startWidth": 0.1, "endWidth": 0.02}]},
  {"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})";

// The cross product's length is |direction| * |d| * sin(angle), which equals the distance only for
// a direction of unit length. It measures to the whole line, so a point behind the origin can also
// give 0. That is why the round trip test checks the direction's length and its dot product with
// the point as well.
float DistanceToRay(const Ray& r, const Vector3& p) {
    Vector3 d = p - r.origin;
    return Vector3::Cross(r.direction, d).magnitude();
}

TEST(CameraProjection, ScreenAndWorldRoundTrips) {
    World world(kScene);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Side is the first camera in the scene, so this fails if the tag is not considered.
    EXPECT_EQ(&cam->gameObject(), &world.Object("Main"));
    // Known values: straight ahead is the screen's centre; the top edge is at tan(30 deg) * depth.
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Vector3 centre = cam->WorldToScreenPoint(Vector3(0, 0, 10));
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    // z carries the depth along the view. ScreenToWorldPoint needs it to pick one point on the ray
    // through a pixel.
    EXPECT_NEAR(centre.z, 10, 1e-5);
    // The field of view of 60 degrees is the full vertical angle, so half of it is 30. A point
    // about 5.77 up at depth 10 lands on y = 720, so screen y grows upwards.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(0, 10 * std::tan(30 * Mathf::Deg2Rad), 10)).y, 720, 1e-2);

    struct Case {
        Vector3 camPos, camEuler;
        bool ortho;
        Vector3 point;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, {3, -2, 12}},
        {{5, 2, -3}, {10, 90, 0}, false, {20, 4, -1}},
        {{0, 10, 0}, {90, 0, 0}, false, {1, 0, 2}}, // looking straight down
        {{0, 0, -5}, {0, 30, 5}, true, {-2, 3, 4}}, // orthographic
    };
    // All cases reuse one camera, so each sets position, rotation and projection anew; a value
    // left out would leak in from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        cam->transform().SetPosition(c.camPos);
        cam->transform().SetRotation(Quaternion::Euler(c.camEuler));
        cam->orthographic = c.ortho;
        Vector3 s = cam->WorldToScreenPoint(c.point);
        // The screen point goes back in unchanged, depth included, so the two conversions must be
        // exact inverses for both projections.
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(Vector3::Distance(back, c.point), 0, 1e-3);
        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(DistanceToRay(ray, c.point), 0, 1e-3);
        EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5);
        EXPECT_GT(Vector3::Dot(ray.direction, c.point - ray.origin), 0); // the point is ahead
    }
}

TEST(CameraProjection, MainCameraFollowsTagAndLiveness) {
    World world(kScene);
    // Side is still enabled here, yet it does not step in for the disabled Main.
    world.Get<Camera>("Main").SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr); // "Side" is not tagged
    // The new tag counts at once, with no frame stepped in between.
    world.Object("Side").tag = "MainCamera";
    EXPECT_EQ(&Camera::main()->gameObject(), &world.Object("Side"));
}

TEST(RendererState, VisibilityMaterialsAndLines) {
    World world(kScene);
    world.Step();
    auto& cube = world.Get<MeshRenderer>("Cube");
    auto& other = world.Get<MeshRenderer>("Other");
    EXPECT_TRUE(cube.isVisible());
    EXPECT_FALSE(other.isVisible()); // behind every camera
    // The same state read by a text path of object, component and property must agree with the
    // direct call.
    EXPECT_EQ(world.Read("Cube.MeshRenderer.isVisible"), true);
    cube.SetEnabled(false);
    // No frame runs after the disabling, so visibility has to change at once.
    EXPECT_FALSE(cube.isVisible());

    // The scene gives the crate material only _TintColor, so _Color is there without being listed.
    EXPECT_TRUE(cube.material().HasProperty("_Color"));
    EXPECT_TRUE(cube.material().HasProperty("_TintColor"));
    EXPECT_FALSE(other.material().HasProperty("_TintColor"));
    // The reads below find this value in the material's color field, so the property name and the
    // field share one value. An alpha of 0.25 is exact in binary, which lets the JSON comparison
    // be exact too.
    cube.material().SetColor("_Color", Color(0, 0, 0, 0.25f));
    cube.material().SetTextureOffset("_NoiseTex", Vector2(0.5f, 0));
    cube.material().renderQueue = 3001;
    EXPECT_EQ(other.material().color, Color(1, 1, 1, 1)); // each renderer owns its material
    EXPECT_EQ(cube.material().GetTextureOffset("_NoiseTex"), Vector2(0.5f, 0));
    // Only the offset of _NoiseTex was set, so its scale still has to read 1, 1.
    EXPECT_EQ(cube.material().GetTextureScale("_NoiseTex"), Vector2(1, 1));
    EXPECT_EQ(world.Read("Cube.MeshRenderer.materials[0].color"), Json::array({0, 0, 0, 0.25}));
    EXPECT_EQ(world.Read("Cube.MeshRenderer.materials[0].renderQueue"), 3001);
    EXPECT_EQ(world.Read("Cube.MeshRenderer.shape"), "cube");

    auto& laser = world.Get<LineRenderer>("Laser");
    EXPECT_EQ(laser.positionCount(), 2);
    laser.SetPosition(1, Vector3(0, 1, 5));
    EXPECT_EQ(world.Read("Laser.LineRenderer.positions[1]"), Json::array({0, 1, 5}));
    // The laser has two positions, so the valid indexes are 0 and 1. Index 2 is one past the end
    // and has to be reported as an error.
    laser.SetPosition(2, Vector3());
    EXPECT_TRUE(world.Logged("LineRenderer: position 2 outside 0..1", platform::LogLevel::Error));
}

TEST(RendererState, ParticlesRestartOnReactivationAndTraceBursts) {
    World world(kScene);
    auto& sparks = world.Get<ParticleSystem>("Sparks");
    // Nothing has started the system by hand: it plays as soon as the world is loaded.
    EXPECT_TRUE(sparks.isPlaying());
    sparks.Emit(12);
    EXPECT_EQ(world.Read("Sparks.ParticleSystem.emittedCount"), 12);
    ASSERT_FALSE(world.Events("particles.emit").empty());
    EXPECT_EQ(world.Events("particles.emit").back().data["count"], 12);
    sparks.Stop();
    EXPECT_FALSE(sparks.isPlaying());
    // The system was stopped by hand just before, so playing afterwards can only come from the
    // reactivation. The emitted count also goes from 12 back to 0.
    world.Object("Sparks").SetActive(false);
    world.Object("Sparks").SetActive(true);
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(sparks.emittedCount(), 0);
}

TEST(DisplaySettings, ScreenQualityAndCursor) {
    World world(kScene);
    std::vector<std::pair<int, int>> sizes;
    for (auto r : Screen::resolutions())
        sizes.push_back({r.width, r.height});
    // The list may hold other sizes too; only these four are required.
    for (auto want : {std::pair{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), want), sizes.end());
    Screen::SetResolution(1920, 1080, true);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_TRUE(Screen::fullScreen());
    // A zero width makes the whole request fail, so the width from the last good call stays.
    Screen::SetResolution(0, 1080, false);
    EXPECT_EQ(Screen::width(), 1920); // refused
    EXPECT_TRUE(world.Logged("Screen: refused resolution 0 x 1080", platform::LogLevel::Error));
    QualitySettings::SetQualityLevel(5);
    // A level of 5 is not stored as given: it reads back as 2.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetVSyncCount(0);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    Screen::SetTargetFrameRate(30);
    EXPECT_EQ(Screen::targetFrameRate(), 30);
    platform::Cursor::SetVisible(false);
    EXPECT_FALSE(platform::Cursor::visible());
    // The first world still stands, yet the static Screen and Cursor calls now answer for the
    // newer one: 1280 instead of 1920, and a visible cursor again.
    World fresh(kScene); // state belongs to one engine
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_TRUE(platform::Cursor::visible());
}

} // namespace
