// Retained UI (layout, bound buttons and sliders, pointer events), screen textures and the GUI pass.
#include <gtest/gtest.h>

#include "platform/Prelude.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenTexture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"

using platform::Gui;
using platform::GuiCommand;
using platform::Json;
using platform::PointerEvent;
using platform::RectTransform;
using platform::UiEvents;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// Rect has no equality; compare its four numbers.
std::vector<float> Box(const Rect& r) {
    // The order is x, y, width, height, and the comparison is exact, so the layouts under test use
    // numbers that floats hold without rounding.
    return {r.x, r.y, r.width, r.height};
}

// A menu with methods that scene buttons call by name.
class MenuProbe : public Behaviour {
public:
    int resumed = 0;
    // Starts at -1, a value no binding in the scenes passes, so a call that did not happen cannot
    // look like one that did.
    int checkpoint = -1;
    float volume = -1;
    std::string said;
    void resume() { ++resumed; }
    void setCheckPoint(int index) { checkpoint = index; }
    void setVolume(float v) { volume = v; }
    void say(std::string text) { said = text; }
};
// Scene bindings find methods through this list. "quit" is absent from it, and the "Broken" button
// of the menu scene relies on that to provoke the error.
PLATFORM_REGISTER(MenuProbe, platform::Behaviour, METHODS(resume, setCheckPoint, setVolume, say))

// A stick built from pointer events: writes its deflection to the on-screen layer.
class DragStick : public Behaviour, public platform::PointerReceiver {
public:
    std::vector<std::string> events;
    int handle = 0;
    // The handle names this stick's registration in the on-screen layer. SetAxis needs it, and
    // disabling the component gives it back, so the axis exists just while the stick is enabled.
    void OnEnabled() override { handle = platform::TouchControls::RegisterAxis("Horizontal", this); }
    void OnDisabled() override { platform::TouchControls::UnregisterAxis(handle); }
    void OnPointerDown(const PointerEvent& e) override { events.push_back(Describe("down", e)); }
    // Deflection is measured from the press point, not from the previous event, and 50 pixels is
    // full travel: a finger pressed at x = 100 and now at 130 gives 30 / 50 = 0.6. Further travel
    // is clamped to -1 or 1.
    void OnDrag(const PointerEvent& e) override {
        events.push_back(Describe("drag", e));
        platform::TouchControls::SetAxis(handle,
                                         Mathf::Clamp((e.position.x - e.pressPosition.x) / 50, -1.f, 1.f));
    }
    // Sets the axis back to zero, since the last deflection would otherwise stay in place after
    // the finger has gone.
    void OnPointerUp(const PointerEvent& e) override {
        events.push_back(Describe("up", e));
        platform::TouchControls::SetAxis(handle, 0);
    }
    // Coordinates are cut to whole numbers so that events compare as plain strings. Of the delta,
    // just the horizontal part is recorded.
    static std::string Describe(const char* what, const PointerEvent& e) {
        auto n = [](float f) { return std::to_string(static_cast<int>(f)); };
        return std::string(what) + " " + n(e.position.x) + "," + n(e.position.y) + " d" + n(e.delta.x);
    }
};
PLATFORM_REGISTER(DragStick, platform::Behaviour)

// Screen 1280 x 720. The button's rectangle is [580, 700] x [440, 480]; the stick's is the bottom-left
// quarter; the slider spans x [100, 300] at the top.
const char* kMenu = R"({"scene": "menu", "objects": [
  {"name": "Menu", "components": [{"type": "MenuProbe"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "sizeDelta": [0, 0]}, {"type": "Canvas"}],
   "children": [
     {"name": "Resume", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [120, 40]},
        {"type": "Image", "color": [1, 1, 1, 0.5]},
        {"type": "Button", "onClick": [
           {"target": "Menu", "component": "MenuProbe", "method": "resume"},
           {"target": "Menu", "component": "MenuProbe", "method": "setCheckPoint", "argument": 3},
           {"target": "Menu", "component": "MenuProbe", "method": "say", "argument": "hello"}]}]},
     {"name": "Broken", "components": [
        {"type": "RectTransform", "anchoredPosition": [400, 0], "sizeDelta": [50, 50]},
        {"type": "Button", "onClick": [{"target": "Menu", "component": "MenuProbe", "method": "quit"}]}]},
     {"name": "Stick", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0]},
        {"type": "DragStick"}]},
     {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [100, -20], "sizeDelta": [200, 20]},
        {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "onValueChanged": [
           {"target": "Menu", "component": "MenuProbe", "method": "setVolume"}]}]}]},
  {"name": "BlackOut", "components": [{"type": "ScreenTexture", "fullScreen": true, "color": [0, 0, 0, 0.75],
     "depth": -5}]}]})";

// Rectangles are queried straight after loading and again after a change of scale, with no frame
// stepped between, so layout has to be worked out on demand.
TEST(RetainedUi, LayoutFromAnchorsPivotAndScale) {
    World world(kMenu);
    auto& button = world.Get<RectTransform>("Canvas/Resume");
    Rect r = button.ScreenRect();
    // The scene gives this button no anchors or pivot and the centre is used: 640 + 0 and 360 +
    // 100 put the pivot at (640, 460), and half of 120 x 40 to each side gives the corner (580,
    // 440).
    EXPECT_EQ(Box(r), Box(Rect(580, 440, 120, 40)));
    auto& slider = world.Get<RectTransform>("Canvas/Volume");
    // Anchor and pivot are both top-left: from (0, 720) the offset leads to (100, 700), and the
    // rectangle hangs 20 below that, so its bottom edge is at 680.
    EXPECT_EQ(Box(slider.ScreenRect()), Box(Rect(100, 680, 200, 20)));
    EXPECT_EQ(Box(world.Get<RectTransform>("Canvas/Stick").ScreenRect()), Box(Rect(0, 0, 640, 360)));
    // The pivot (640, 460) stays put while the size doubles to 240 x 80, which moves the corner to
    // (640 - 120, 460 - 40) = (520, 420).
    button.transform().SetLocalScale(Vector3(2, 2, 1)); // about the pivot
    EXPECT_EQ(Box(button.ScreenRect()), Box(Rect(520, 420, 240, 80)));
    Vector2 local;
    // The point is 120 right of and 40 above the pivot on screen. Divided by the scale of 2 that
    // is (60, 20), half the unscaled size.
    ASSERT_TRUE(button.ScreenPointToLocalPoint(Vector2(760, 500), nullptr, local));
    EXPECT_EQ(local, Vector2(60, 20)); // the corner, in unscaled local units
    // The scaled rectangle ends at x = 760 and y = 500. The probes lie one pixel to either side,
    // so the test does not settle whether the edge itself counts.
    EXPECT_TRUE(button.ContainsScreenPoint(Vector2(759, 499)));
    EXPECT_FALSE(button.ContainsScreenPoint(Vector2(761, 460)));
    EXPECT_EQ(world.Read("Canvas/Resume.RectTransform.anchoredPosition"), Json::array({0, 100}));
}

TEST(RetainedUi, ScreenPointOntoAWorldSpaceRectangleThroughItsCamera) {
    World world(R"({"scene": "w", "objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Board", "position": [0, 0, 10], "rotation": [0, 0, 0], "components": [
         {"type": "Canvas", "renderMode": 2, "worldCamera": "Cam"},
         {"type": "RectTransform", "sizeDelta": [4, 2]}, {"type": "Image"}]}]})");
    auto& rt = world.Get<RectTransform>("Board");
    auto* cam = platform::Camera::main();
    // The canvas finds its camera by object name and main() by tag. The scene has one camera, so
    // both must arrive at the same one.
    ASSERT_EQ(rt.EventCamera(), cam);
    Vector2 local;
    // The camera sits at the origin and the board straight ahead at z = 10, so the middle of the
    // 1280 x 720 screen maps to the board's pivot.
    ASSERT_TRUE(rt.ScreenPointToLocalPoint(Vector2(640, 360), cam, local));
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
    // Projecting a known world point and mapping it back checks the round trip without depending
    // on the camera's field of view. The board is 4 x 2 around its centre, so (1.9, 0.9) is just
    // inside and x = 2.1 just outside.
    Vector3 corner = cam->WorldToScreenPoint(Vector3(1.9f, 0.9f, 10));
    ASSERT_TRUE(rt.ScreenPointToLocalPoint(Vector2(corner.x, corner.y), cam, local));
    EXPECT_NEAR(local.x, 1.9f, 1e-3);
    EXPECT_NEAR(local.y, 0.9f, 1e-3);
    EXPECT_TRUE(rt.ContainsScreenPoint(Vector2(corner.x, corner.y)));
    Vector3 outside = cam->WorldToScreenPoint(Vector3(2.1f, 0, 10));
    EXPECT_FALSE(rt.ContainsScreenPoint(Vector2(outside.x, outside.y)));
    // Through a camera its position is a place in the world, not a shift of its screen rectangle.
    const Rect before = rt.ScreenRect();
    rt.transform().SetPosition(Vector3(3, 1, 10));
    EXPECT_EQ(Box(rt.ScreenRect()), Box(before));
    cam->transform().SetRotation(Quaternion::Euler(0, 180, 0)); // facing away: the plane is behind
    // A ray from the turned camera does not meet the board in front of it, so the call returns
    // false. Callers have to check the result before they use the local point.
    EXPECT_FALSE(rt.ScreenPointToLocalPoint(Vector2(640, 360), cam, local));
}

TEST(RetainedUi, ButtonBoundByNameCallsItsMethodsEvenWhenPaused) {
    World world(kMenu);
    // Game time nearly stands still here, while frames still step. Presses and clicks must
    // therefore depend on frames and not on scaled time.
    Time::SetTimeScale(0.00001f);
    InputDriver touch(world);
    touch.Touch(0, "began", 600, 460);
    world.Step();
    // The press alone selects the button, before any click. The "Submit" step further down needs
    // this selection.
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Resume"));
    // The finger has moved by (10, 2) but is still within [580, 700] x [440, 480], so the release
    // counts as a click. The click runs all three bindings, with no argument, a number and a
    // string.
    touch.Touch(0, "ended", 610, 462);
    world.Step();
    auto& menu = world.Get<MenuProbe>("Menu");
    EXPECT_EQ(menu.resumed, 1);
    EXPECT_EQ(menu.checkpoint, 3);
    EXPECT_EQ(menu.said, "hello");

    // Released outside: no click.
    touch.Touch(1, "began", 600, 460);
    world.Step();
    // Move and end arrive in the same frame, so the release is judged by where the finger finally
    // is, not by where it was pressed.
    touch.Touch(1, "moved", 900, 600).Touch(1, "ended", 900, 600);
    world.Step();
    EXPECT_EQ(menu.resumed, 1);

    // "Submit" clicks the selected button.
    InputDriver(world, InputDriver::Source::Device).KeyDown("return");
    world.Step();
    EXPECT_EQ(menu.resumed, 2);

    // Not interactable: nothing.
    world.Get<platform::Button>("Canvas/Resume").interactable = false;
    // Click is called directly, without a pointer, which shows that the button itself checks
    // interactable rather than leaving it to the pointer code.
    world.Get<platform::Button>("Canvas/Resume").Click();
    EXPECT_EQ(menu.resumed, 2);

    // A binding to a method nobody registered is an error naming it; the frame goes on.
    UiEvents::PointerDown(5, Vector2(1040, 360));
    UiEvents::PointerUp(5, Vector2(1040, 360));
    EXPECT_TRUE(world.Logged("MenuProbe has no registered method \"quit\"", platform::LogLevel::Error));
}

TEST(RetainedUi, PointerDragReachesTheComponentThatTookTheDown) {
    World world(kMenu);
    InputDriver touch(world);
    world.Step();
    touch.Touch(2, "began", 100, 100);
    world.Step();
    touch.Touch(2, "moved", 130, 100);
    world.Step();
    // The drag writes the stick within the latch, so the frame's readers see it.
    EXPECT_FLOAT_EQ(platform::TouchControls::GetAxis("Horizontal"), 0.6f);
    // 800 pixels from the press would be a deflection of 16, which the stick clamps to 1. The
    // delta in the record is 900 - 130 = 770, counted from the previous event.
    touch.Touch(2, "moved", 900, 700); // dragging out of the element keeps the capture
    world.Step();
    EXPECT_EQ(platform::TouchControls::GetAxis("Horizontal"), 1.f);
    // The finger lifts where it last was, hence "d0" in the record.
    touch.Touch(2, "ended", 900, 700);
    world.Step();
    EXPECT_EQ(platform::TouchControls::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(world.Get<DragStick>("Canvas/Stick").events,
              (std::vector<std::string>{"down 100,100 d0", "drag 130,100 d30", "drag 900,700 d770",
                                        "up 900,700 d0"}));
    // A press outside the stick does not reach it.
    touch.Touch(3, "began", 900, 100);
    world.Step();
    EXPECT_EQ(world.Get<DragStick>("Canvas/Stick").events.size(), 4u);
}

TEST(RetainedUi, SliderFollowsThePointerAndPassesItsValue) {
    World world(kMenu);
    InputDriver touch(world);
    // A press sets the value without any drag: (150 - 100) / 200 is a quarter of the way along,
    // and a quarter of the range 0 to 10 is 2.5.
    touch.Touch(0, "began", 150, 690);
    world.Step();
    auto& slider = world.Get<platform::Slider>("Canvas/Volume");
    EXPECT_EQ(slider.value, 3); // 2.5 rounded to a whole number
    // The scene's binding has no argument of its own, so the method receives the slider's new
    // value, already rounded.
    EXPECT_EQ(world.Get<MenuProbe>("Menu").volume, 3);
    // At x = 400 the fraction would be 1.5. The finger is off the slider, yet the slider still
    // follows it because it took the press.
    touch.Touch(0, "moved", 400, 690); // past the end: clamped
    world.Step();
    EXPECT_EQ(slider.value, 10);
    EXPECT_EQ(world.Get<MenuProbe>("Menu").volume, 10);
}

TEST(ScreenTextures, HitTestAndWatchableColour) {
    World world(kMenu);
    world.Step();
    EXPECT_EQ(world.Read("BlackOut.ScreenTexture.color"), Json::array({0, 0, 0, 0.75}));
    auto& t = world.Get<platform::ScreenTexture>("BlackOut");
    EXPECT_TRUE(t.HitTest(Vector2(1279, 719)));
    t.fullScreen = false;
    t.pixelRect = Rect(10, 20, 100, 50); // from the bottom-left
    // The rectangle covers y from 20 to 70. Its lower-left corner counts as inside, and y = 71 is
    // just above the top.
    EXPECT_TRUE(t.HitTest(Vector2(10, 20)));
    EXPECT_FALSE(t.HitTest(Vector2(10, 71)));
    t.SetEnabled(false);
    // The point is inside the rectangle, so the miss can come from nothing but the component being
    // disabled.
    EXPECT_FALSE(t.HitTest(Vector2(50, 40)));
}

// Draws a label and a fading full-screen texture every frame.
class Overlay : public Behaviour {
public:
    float alpha = 1;
    void OnGuiPass() override {
        // The colour is state that later draw calls pick up. It is set back to opaque white before
        // the label, which would otherwise be drawn in the fading black.
        Gui::SetColor(Color(0, 0, 0, alpha));
        Gui::DrawTexture(Rect(0, 0, 1280, 720), "black");
        Gui::SetColor(Color(1, 1, 1, 1));
        platform::GuiStyle style;
        style.fontSize = 20;
        Gui::Label(Rect(10, 10, 200, 30), "frame " + std::to_string(Time::frameCount()), style);
    }
    // Runs before the GUI pass of the same frame: after two frames the alpha drawn is 1 - 2 * 0.25
    // = 0.5, where the opposite order would give 0.75.
    void OnUpdate() override { alpha -= 0.25f; }
};
PLATFORM_REGISTER(Overlay, platform::Behaviour)

TEST(ImmediateGui, DrawListOfTheFrame) {
    World world(R"({"scene": "g", "objects": [{"name": "Fader", "components": [{"type": "Overlay"}]}]})");
    // Two frames make four draw calls in total, so a list of two shows that the list starts afresh
    // with each frame.
    world.Step(2);
    const auto& list = Gui::drawList();
    ASSERT_EQ(list.size(), 2u); // this frame's calls only
    EXPECT_EQ(list[0].kind, GuiCommand::Kind::Texture);
    EXPECT_EQ(list[0].texture, "black");
    EXPECT_EQ(Box(list[0].rect), Box(Rect(0, 0, 1280, 720)));
    EXPECT_EQ(list[0].color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(list[1].kind, GuiCommand::Kind::Label);
    EXPECT_EQ(list[1].text, "frame 2");
    EXPECT_EQ(list[1].style.fontSize, 20);
    EXPECT_EQ(list[1].color, Color(1, 1, 1, 1));
    // The test body runs between frames, when no GUI pass is open. The call is dropped with a
    // warning and leaves the finished list unchanged.
    Gui::Label(Rect(0, 0, 10, 10), "late"); // outside the pass
    EXPECT_EQ(Gui::drawList().size(), 2u);
    EXPECT_TRUE(world.Logged("Gui.Label outside the GUI pass is ignored", platform::LogLevel::Warning));
    world.Get<Overlay>("Fader").SetEnabled(false);
    world.Step();
    // The list is cleared even when no component draws, so the last picture does not linger.
    EXPECT_TRUE(Gui::drawList().empty());
}

TEST(RetainedUi, AnElementsOwnPositionMovesItsRectangleAndItsChildrenInPixels) {
    World world(kMenu);
    auto& button = world.Get<RectTransform>("Canvas/Resume");
    world.Object("Canvas/Resume").transform().SetLocalPosition(Vector3(-100, 20, 0));
    // The local position is added to what the anchors give: (580 - 100, 440 + 20) = (480, 460),
    // with the size unchanged.
    EXPECT_EQ(Box(button.ScreenRect()), Box(Rect(480, 460, 120, 40)));
    EXPECT_TRUE(button.ContainsScreenPoint(Vector2(490, 470)));
    // This point was inside the button before the move. Hit testing must use the moved rectangle,
    // which now ends at x = 600.
    EXPECT_FALSE(button.ContainsScreenPoint(Vector2(650, 460)));
    // A whole page moved out of sight takes its elements with it.
    world.Object("Canvas").transform().SetPosition(Vector3(0, -999999, 0));
    EXPECT_LT(button.ScreenRect().y, -900000);
    // The same point hit the button before the canvas moved, so pointer lookup follows the
    // parent's position too.
    EXPECT_EQ(UiEvents::ElementAt(Vector2(490, 470)), nullptr);
}

// Five buttons on a screen canvas: a column of three at x = 640 (y 500, 400, 300), one to the right of
// the middle at x = 1000, one far down-left; and a slider below the column.
const char* kNavigation = R"({"scene": "nav", "objects": [
  {"name": "Menu", "components": [{"type": "MenuProbe"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "sizeDelta": [0, 0]}, {"type": "Canvas"}],
   "children": [
     {"name": "Top", "components": [{"type": "RectTransform", "anchoredPosition": [0, 140], "sizeDelta": [200, 40]},
        {"type": "Button"}]},
     {"name": "Middle", "components": [{"type": "RectTransform", "anchoredPosition": [0, 40], "sizeDelta": [200, 40]},
        {"type": "Button", "onClick": [{"target": "Menu", "component": "MenuProbe", "method": "resume"}]}]},
     {"name": "Bottom", "components": [{"type": "RectTransform", "anchoredPosition": [0, -60], "sizeDelta": [200, 40]},
        {"type": "Button"}]},
     {"name": "Right", "components": [{"type": "RectTransform", "anchoredPosition": [360, 40], "sizeDelta": [200, 40]},
        {"type": "Button"}]},
     {"name": "Corner", "components": [{"type": "RectTransform", "anchoredPosition": [-600, -340], "sizeDelta": [40, 40]},
        {"type": "Button"}]},
     {"name": "Level", "components": [{"type": "RectTransform", "anchoredPosition": [0, -160], "sizeDelta": [200, 20]},
        {"type": "Slider", "minValue": 0, "maxValue": 2, "value": 1, "onValueChanged": [
           {"target": "Menu", "component": "MenuProbe", "method": "setVolume"}]}]}]}]})";

TEST(Navigation, TheNearestElementInTheDirectionOfThePushIsSelected) {
    World world(kNavigation);
    world.Step();
    auto& top = world.Object("Canvas/Top");
    // "Middle" is 100 straight below. "Right" is just as far down but 360 to the side, and
    // "Corner" is further away both ways, so neither is chosen.
    EXPECT_EQ(platform::Navigation::Next(top, Vector2(0, -1)), &world.Object("Canvas/Middle"));
    EXPECT_EQ(platform::Navigation::Next(top, Vector2(0, 1)), nullptr) << "nothing above";
    EXPECT_EQ(platform::Navigation::Next(world.Object("Canvas/Middle"), Vector2(1, 0)),
              &world.Object("Canvas/Right"));
    EXPECT_EQ(platform::Navigation::Next(world.Object("Canvas/Right"), Vector2(-1, 0)),
              &world.Object("Canvas/Middle"));
    // Hidden or switched-off elements are passed over.
    world.Object("Canvas/Middle").SetActive(false);
    // With "Middle" gone, "Bottom" at 200 straight down wins over "Right", which is 100 down but
    // 360 across: being in line with the push outweighs the smaller drop.
    EXPECT_EQ(platform::Navigation::Next(top, Vector2(0, -1)), &world.Object("Canvas/Bottom"));
    // Shown again first, so that the next check depends on interactable alone.
    world.Object("Canvas/Middle").SetActive(true);
    world.Get<platform::Button>("Canvas/Middle").interactable = false;
    EXPECT_EQ(platform::Navigation::Next(top, Vector2(0, -1)), &world.Object("Canvas/Bottom"));
}

TEST(Navigation, ArrowsAndAGamepadStickMoveTheSelectionOncePerPushAndStepASlider) {
    World world(kNavigation);
    InputDriver keys(world, InputDriver::Source::Device);
    // Navigation moves on from the current selection, so the test has to supply a starting
    // element.
    UiEvents::SetSelected(&world.Object("Canvas/Top"));
    // One push takes two frames. The frame with the key up is needed because a direction must be
    // let go before it can move the selection again.
    auto press = [&](const char* key) {
        keys.KeyDown(key);
        world.Step();
        keys.KeyUp(key);
        world.Step();
    };
    press("down");
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Middle"));
    press("right");
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Right"));
    // Goes back to "Middle", so the held key that follows has two elements below it to run through
    // if it repeated.
    press("left");
    // Held down, a direction moves once.
    keys.KeyDown("down");
    world.Step(10);
    keys.KeyUp("down");
    world.Step();
    // Ten frames of holding lead one place down, to "Bottom". A move per frame would have gone on
    // to "Level".
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Bottom"));
    // The gamepad's stick ("Vertical" is inverted on it: pushed down reads as positive).
    auto& device = platform::Input::Module();
    device.SetGamepadAxis(1, 0.9f);
    world.Step();
    // Centring the stick ends the push, as releasing a key does. Without it the later arrow
    // presses would compete with a stick still held down.
    device.SetGamepadAxis(1, 0);
    world.Step();
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Level"));
    // A selected slider steps its value by a tenth of its range.
    press("left");
    press("left");
    EXPECT_FLOAT_EQ(world.Get<platform::Slider>("Canvas/Level").value, 0.6f);
    EXPECT_FLOAT_EQ(world.Get<MenuProbe>("Menu").volume, 0.6f);
    // "Submit" clicks what navigation reached.
    press("up");
    press("up");
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Middle"));
    press("return");
    EXPECT_EQ(world.Get<MenuProbe>("Menu").resumed, 1);
    // Without a selection, or with one hidden, nothing moves.
    world.Object("Canvas/Middle").SetActive(false);
    press("down");
    // The hidden button stays selected. The press neither clears the selection nor jumps to
    // "Bottom", although that lies below.
    EXPECT_EQ(UiEvents::selected(), &world.Object("Canvas/Middle"));
}

} // namespace
