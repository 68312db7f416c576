// On-screen controls built from pointer events: named on-screen buttons, placing a rectangle under a
// finger, the press camera, and a mouse press that is also a finger reaching an element once.
#include <gtest/gtest.h>

#include "platform/Prelude.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"

using platform::PointerEvent;
using platform::RectTransform;
using platform::TouchControls;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// Records the pointer events it takes and the press camera they carried.
class PointerLog : public Behaviour, public platform::PointerReceiver {
public:
    std::vector<std::string> events;
    std::vector<platform::Camera*> cameras;
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void Note(const char* what, const PointerEvent& e) {
        events.push_back(std::string(what) + " " + std::to_string(e.pointerId));
        cameras.push_back(e.pressCamera);
    }
};
PLATFORM_REGISTER(PointerLog, platform::Behaviour)

// Screen 1280 x 720: a pad over the left half, two "Jump" buttons at the bottom right.
const char* kPad = R"({"scene": "pad", "objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "sizeDelta": [0, 0]}, {"type": "Canvas"}],
   "children": [
     {"name": "Pad", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "PointerLog"}]},
     {"name": "Jump", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-60, 60],
         "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "OnScreenButton", "buttonName": "Jump"}]},
     {"name": "Jump2", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-180, 60],
         "sizeDelta": [100, 100]},
        {"type": "Image"}, {"type": "OnScreenButton", "buttonName": "Jump"}]}]}]})";

TEST(OnScreenControls, AMousePressThatIsAlsoAFingerReachesTheElementOnce) {
    World world(kPad);
    InputDriver input(world);
    auto& log = world.Get<PointerLog>("Canvas/Pad");
    // As the window sends it: the left button goes down and finger 0 begins at the same point.
    input.Mouse(100, 100).KeyDown("mouse 0").Touch(0, "began", 100, 100);
    world.Step();
    input.Mouse(140, 100).Touch(0, "moved", 140, 100);
    world.Step();
    input.KeyUp("mouse 0").Touch(0, "ended", 140, 100);
    world.Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 0", "drag 0", "up 0"}));

    // Without touches the mouse is a pointer of its own.
    input.Mouse(200, 200).KeyDown("mouse 0");
    world.Step();
    input.Mouse(230, 200);
    world.Step();
    input.KeyUp("mouse 0");
    world.Step();
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"down 0", "drag 0", "up 0", "down -1", "drag -1", "up -1"}));

    // A mouse press that a finger joins still ends with its button.
    input.Mouse(300, 300).KeyDown("mouse 0");
    world.Step();
    input.Touch(1, "began", 900, 500).KeyUp("mouse 0");
    world.Step();
    ASSERT_EQ(log.events.size(), 8u);
    EXPECT_EQ(log.events.back(), "up -1");
}

TEST(OnScreenControls, ButtonHoldsItsNameWhileAnyFingerPressesIt) {
    World world(kPad);
    InputDriver input(world);
    world.Step();
    EXPECT_FALSE(TouchControls::GetButton("Jump"));

    input.Touch(1, "began", 1220, 60);
    world.Step();
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
    EXPECT_TRUE(TouchControls::GetButton("Jump"));
    world.Step();
    EXPECT_FALSE(TouchControls::GetButtonDown("Jump"));
    input.Touch(2, "began", 1100, 60); // the second button of that name: any going down counts
    world.Step();
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
    input.Touch(1, "ended", 1220, 60);
    world.Step();
    EXPECT_TRUE(TouchControls::GetButton("Jump")); // the other still holds it
    EXPECT_FALSE(TouchControls::GetButtonUp("Jump"));
    input.Touch(2, "ended", 1100, 60);
    world.Step();
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
    EXPECT_TRUE(TouchControls::GetButtonUp("Jump"));

    // Disabled while held, it lets go.
    input.Touch(3, "began", 1220, 60);
    world.Step();
    ASSERT_TRUE(TouchControls::GetButton("Jump"));
    world.Get<platform::OnScreenButton>("Canvas/Jump").SetEnabled(false);
    world.Step();
    EXPECT_FALSE(TouchControls::GetButton("Jump"));
}

TEST(OnScreenControls, PlaceAtScreenPointPutsThePivotUnderThePoint) {
    World world(R"({"scene": "p", "objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Canvas"}],
       "children": [
         {"name": "Frame", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [400, 300]}],
          "children": [
            {"name": "Knob", "scale": [2, 2, 1], "components": [{"type": "RectTransform",
               "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.25, 0.5], "anchoredPosition": [40, 40],
               "sizeDelta": [20, 20]}]}]}]}]})");
    auto& knob = world.Get<RectTransform>("Canvas/Frame/Knob");
    ASSERT_TRUE(knob.PlaceAtScreenPoint(Vector2(300, 200), nullptr));
    EXPECT_EQ(knob.anchoredPosition, Vector2(200, 150)); // in the frame's units, from its anchor
    Rect r = knob.ScreenRect();
    EXPECT_FLOAT_EQ(r.x + r.width * 0.25f, 300);
    EXPECT_FLOAT_EQ(r.y + r.height * 0.5f, 200);

    // Through a camera onto a world-space rectangle: the pivot and the transform go to the ray's hit.
    World board(R"({"scene": "w", "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Board", "position": [0, 0, 10], "components": [
         {"type": "Canvas", "renderMode": 2, "worldCamera": "Cam"},
         {"type": "RectTransform", "sizeDelta": [4, 2]}, {"type": "Image"}]}]})");
    auto* cam = platform::Camera::main();
    auto& rt = board.Get<RectTransform>("Board");
    Vector3 aim = cam->WorldToScreenPoint(Vector3(1, 0.5f, 10));
    ASSERT_TRUE(rt.PlaceAtScreenPoint(Vector2(aim.x, aim.y), cam));
    EXPECT_NEAR(rt.transform().position().x, 1, 1e-3);
    EXPECT_NEAR(rt.transform().position().y, 0.5f, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition.x, 1, 1e-3);
    cam->transform().SetRotation(Quaternion::Euler(0, 180, 0)); // the plane is behind: nothing moves
    EXPECT_FALSE(rt.PlaceAtScreenPoint(Vector2(0, 0), cam));
    EXPECT_NEAR(rt.transform().position().x, 1, 1e-3);
}

TEST(OnScreenControls, PointerEventsCarryTheCanvasCamera) {
    World world(R"({"scene": "w", "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Board", "position": [0, 0, 10], "components": [
         {"type": "Canvas", "renderMode": 2, "worldCamera": "Cam"},
         {"type": "RectTransform", "sizeDelta": [4, 2]}, {"type": "Image"}, {"type": "PointerLog"}]},
      {"name": "Overlay", "components": [{"type": "Canvas"},
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "sizeDelta": [100, 100]}, {"type": "PointerLog"}]}]})");
    InputDriver input(world);
    input.Touch(0, "began", 640, 360).Touch(1, "began", 50, 50);
    world.Step();
    input.Touch(0, "moved", 650, 360).Touch(0, "ended", 650, 360);
    world.Step();
    auto& board = world.Get<PointerLog>("Board");
    ASSERT_EQ(board.events, (std::vector<std::string>{"down 0", "up 0"}));
    EXPECT_EQ(board.cameras,
              (std::vector<platform::Camera*>{platform::Camera::main(), platform::Camera::main()}));
    auto& overlay = world.Get<PointerLog>("Overlay");
    ASSERT_EQ(overlay.events, (std::vector<std::string>{"down 1"}));
    EXPECT_EQ(overlay.cameras[0], nullptr);
}

} // namespace
