// The touch controls on the fixture data/scenes/touch-controls.json (1280 x 720): the floating movement
// stick, the sticks' axes, the aiming stick's releases and taps driving the levitation controller, the zap
// button group, the button harness and the aim pad.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "SourceDir.h"
#include "hero/GrabPickups.h"
#include "hero/PlayerMove.h"
#include "mobile/SimpleJoystick.h"
#include "mobile/zapBtnCtrl.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/runtime/InputScript.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using platform::Json;
using platform::TouchControls;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// What the levitation controller shows of the aiming stick's calls, sampled each frame after the pointer
// events and before the controller's own frame (it is created first).
class GrabWatch : public Behaviour {
public:
    struct Sample {
        bool pending, grabbing, forced;
    };
    std::vector<Sample> frames;
    void OnUpdate() override {
        GameObject* box = GameObject::Find("grabBox");
        if (!box) return;
        const GrabPickups& g = box->Need<GrabPickups>();
        frames.push_back({g.grabPressed, g.getGrabbing(), g.getForced()});
    }
    // Frames in which a grab press started waiting.
    int pressesSince(size_t from) const {
        int n = 0;
        for (size_t i = std::max<size_t>(from, 1); i < frames.size(); ++i)
            if (frames[i].pending && !frames[i - 1].pending) ++n;
        if (from == 0 && !frames.empty() && frames[0].pending) ++n;
        return n;
    }
};

} // namespace

PLATFORM_REGISTER(GrabWatch, platform::Behaviour)

namespace {

Json FixtureJson() {
    std::ifstream file(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/touch-controls.json");
    std::stringstream text;
    text << file.rdbuf();
    return Json::parse(text.str(), nullptr, true, true);
}

// The object at a path ("Canvas/MoveStick") of a scene's JSON.
Json& ObjectIn(Json& scene, const std::string& path) {
    Json* list = &scene["objects"];
    Json* found = nullptr;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        if (found) list = &found->at("children");
        found = nullptr;
        for (Json& o : *list)
            if (o.at("name") == name) found = &o;
        if (!found) throw std::runtime_error("no " + path + " in the fixture");
    }
    return *found;
}

Json& ComponentIn(Json& scene, const std::string& path, const std::string& type) {
    for (Json& c : ObjectIn(scene, path)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + path);
}

// The fixture, edited before it loads where a test needs values read at creation.
class Touchpad {
public:
    explicit Touchpad(const std::function<void(Json&)>& edit = nullptr, bool start = true) {
        Json scene = FixtureJson();
        scene["objects"].insert(
            scene["objects"].begin(),
            Json{{"name", "Watch"}, {"components", Json::array({{{"type", "GrabWatch"}}})}});
        if (edit) edit(scene);
        world = std::make_unique<World>(scene.dump());
        input.emplace(*world);
        if (start) world->Step();
    }

    std::unique_ptr<World> world;
    std::optional<InputDriver> input;

    void Touch(int finger, const char* phase, float x, float y) {
        input->Touch(finger, phase, x, y);
        world->Step();
    }
    // A press, drags by `steps` (one a frame) and a release.
    void Swipe(int finger, Vector2 from, std::vector<Vector2> steps) {
        Touch(finger, "began", from.x, from.y);
        for (Vector2 p : steps)
            Touch(finger, "moved", p.x, p.y);
        Vector2 end = steps.empty() ? from : steps.back();
        Touch(finger, "ended", end.x, end.y);
    }
    GrabPickups& grab() { return world->Get<GrabPickups>("grabBox"); }
    GrabWatch& watch() { return world->Get<GrabWatch>("Watch"); }
    SimpleJoystick& stick(const std::string& name) { return world->Get<SimpleJoystick>("Canvas/" + name); }
    Vector2 anchored(const std::string& path) {
        return world->Get<platform::RectTransform>(path).anchoredPosition;
    }
    bool shown(const std::string& path) { return world->Object(path).activeSelf(); }
    // An object hangs on the lift point: the controller's grab is on.
    void Levitate() { grab().grabbing = true; }
};

float Axis(const char* name) {
    return TouchControls::GetAxis(name);
}

TEST(TouchControls, FloatingStickShowsUnderAFirstTouchOnTheLeftHalf) {
    Touchpad pad;
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Base"));
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Knob"));

    pad.Touch(0, "began", 300, 250);
    EXPECT_TRUE(pad.shown("Canvas/MoveStick/Base"));
    EXPECT_TRUE(pad.shown("Canvas/MoveStick/Knob"));
    // Its frame (240 square, pivot at its corner) centred under the finger; knob and base snapped to it.
    EXPECT_EQ(pad.anchored("Canvas/MovePad"), Vector2(180, 130));
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Knob"), Vector2(300, 250));
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Base"), Vector2(300, 250));

    pad.Touch(0, "ended", 300, 250);
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Base"));
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Knob"));
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Knob"), Vector2(160, 160)); // back at rest

    // The right half, and the exact middle (integer half of the width), leave it hidden.
    pad.Touch(1, "began", 900, 400);
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Base"));
    pad.Touch(1, "ended", 900, 400);
    pad.Touch(2, "began", 640, 300);
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Base"));
    pad.Touch(2, "ended", 640, 300);

    // Only the first touch counts: a left touch while an earlier finger holds the right half stays hidden.
    pad.Touch(1, "began", 900, 400);
    pad.Touch(3, "began", 200, 200);
    EXPECT_FALSE(pad.shown("Canvas/MoveStick/Base"));
    pad.Touch(3, "ended", 200, 200);
    pad.Touch(1, "ended", 900, 400);

    // A cancelled first touch does not hide it.
    pad.Touch(0, "began", 200, 200);
    EXPECT_EQ(pad.anchored("Canvas/MovePad"), Vector2(80, 80));
    pad.Touch(0, "cancelled", 200, 200);
    EXPECT_TRUE(pad.shown("Canvas/MoveStick/Base"));
}

struct AxisCase {
    const char* stick;
    bool raw;
    int moveAxis; // ControlMovementDirection
    Vector2 drag; // from the press point
    float horizontal, vertical;
};

void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.stick << (c.raw ? " raw" : "") << " along " << c.moveAxis << " by " << c.drag.x << ","
        << c.drag.y;
}

class StickAxes : public testing::TestWithParam<AxisCase> {};

TEST_P(StickAxes, ReadTheDragWithTheVerticalNegated) {
    const AxisCase c = GetParam();
    Touchpad pad;
    const std::string stick = c.stick;
    pad.world->Write("Canvas/" + stick + ".SimpleJoystick.raw", c.raw);
    pad.world->Write("Canvas/" + stick + ".SimpleJoystick.JoystickMoveAxis", c.moveAxis);
    const Vector2 at = stick == "MoveStick" ? Vector2(300, 300) : Vector2(900, 400);
    const bool aim = stick == "AimStick";
    pad.Touch(0, "began", at.x, at.y);
    pad.Touch(0, "moved", at.x + c.drag.x, at.y + c.drag.y);
    EXPECT_NEAR(Axis(aim ? "RA_Horizontal" : "Horizontal"), c.horizontal, 1e-5);
    EXPECT_NEAR(Axis(aim ? "RA_Vertical" : "Vertical"), c.vertical, 1e-5);
    // The knob moves only along the allowed axes.
    const Vector2 knob =
        pad.anchored("Canvas/" + stick + "/Knob") - pad.stick(stick)._intermediateStickPosition;
    EXPECT_EQ(knob.x != 0, (c.moveAxis & 1) != 0 && c.drag.x != 0);
    EXPECT_EQ(knob.y != 0, (c.moveAxis & 2) != 0 && c.drag.y != 0);
    pad.Touch(0, "ended", at.x + c.drag.x, at.y + c.drag.y);
    EXPECT_EQ(Axis(aim ? "RA_Horizontal" : "Horizontal"), 0.f);
    EXPECT_EQ(Axis(aim ? "RA_Vertical" : "Vertical"), 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    TouchControls, StickAxes,
    testing::Values(
        // Exactly the dead zone (10 of 50) reads 0; just above it the value, or +-1 when raw.
        AxisCase{"MoveStick", false, 3, {10, 0}, 0, 0}, AxisCase{"MoveStick", false, 3, {10.5f, 0}, 0.21f, 0},
        AxisCase{"MoveStick", true, 3, {10, 0}, 0, 0}, AxisCase{"MoveStick", true, 3, {10.5f, 0}, 1, 0},
        AxisCase{"MoveStick", true, 3, {-10.5f, 0}, -1, 0},
        // Up reads negative, down positive.
        AxisCase{"MoveStick", false, 3, {0, 20}, 0, -0.4f},
        AxisCase{"MoveStick", false, 3, {0, -20}, 0, 0.4f}, AxisCase{"MoveStick", true, 3, {0, 10.5f}, 0, -1},
        AxisCase{"MoveStick", true, 3, {0, -10.5f}, 0, 1},
        AxisCase{"MoveStick", false, 3, {30, 40}, 0.6f, -0.8f},
        // Along one axis only.
        AxisCase{"MoveStick", false, 1, {20, 30}, 0.4f, 0},
        AxisCase{"MoveStick", false, 2, {20, 30}, 0, -0.6f},
        // The aiming stick under its own names.
        AxisCase{"AimStick", false, 3, {-30, 20}, -0.6f, -0.4f},
        AxisCase{"AimStick", true, 3, {0, -15}, 0, 1}));

TEST(TouchControls, BaseFollowsAFingerBeyondTheRange) {
    Touchpad pad;
    pad.Touch(0, "began", 300, 300);
    pad.Touch(0, "moved", 400, 300);
    EXPECT_EQ(Axis("Horizontal"), 1.f);
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Knob"), Vector2(400, 300)); // under the finger
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Base"), Vector2(350, 300)); // dragged 50 along
    pad.Touch(0, "moved", 370, 300);                                     // measured from the moved centre
    EXPECT_NEAR(Axis("Horizontal"), 0.4f, 1e-5);
    pad.Touch(0, "ended", 370, 300);

    // Without base moving the knob stops at the range.
    pad.world->Write("Canvas/MoveStick.SimpleJoystick.MoveBase", false);
    pad.Touch(0, "began", 300, 300);
    pad.Touch(0, "moved", 300, 200);
    EXPECT_EQ(Axis("Vertical"), 1.f);
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Knob"), Vector2(300, 250));
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Base"), Vector2(300, 300));
}

TEST(TouchControls, PressOnAnOverlaidButtonIsIgnoredUntilItsRelease) {
    Touchpad pad;
    // The aiming stick drawn above the buttons, so it takes their presses.
    auto* layer = pad.world->Object("Canvas/AimStick").AddComponent<platform::Canvas>();
    layer->sortingOrder = 1;
    const Vector2 rest = pad.anchored("Canvas/AimStick/Knob");

    pad.Touch(1, "began", 1200, 200); // on the shoot button
    EXPECT_TRUE(pad.stick("AimStick")._overlapped);
    pad.Touch(1, "moved", 1100, 300);
    EXPECT_EQ(pad.anchored("Canvas/AimStick/Knob"), rest);
    EXPECT_EQ(Axis("RA_Horizontal"), 0.f);
    pad.Touch(1, "ended", 1100, 300);
    EXPECT_FALSE(pad.stick("AimStick")._overlapped);
    EXPECT_EQ(pad.watch().pressesSince(0), 0); // no grab operation

    // A finger aiming, then one on a button: the aim stays, and that button's release resets nothing.
    pad.Touch(0, "began", 900, 400);
    pad.Touch(0, "moved", 930, 400);
    ASSERT_NEAR(Axis("RA_Horizontal"), 0.6f, 1e-5);
    pad.Touch(1, "began", 1200, 80); // on the jump button
    pad.Touch(0, "moved", 880, 400); // ignored while the button press lasts
    EXPECT_NEAR(Axis("RA_Horizontal"), 0.6f, 1e-5);
    pad.Touch(1, "ended", 1200, 80);
    EXPECT_NEAR(Axis("RA_Horizontal"), 0.6f, 1e-5);
    EXPECT_EQ(pad.anchored("Canvas/AimStick/Knob"), Vector2(-350, 400)); // still at (930, 400)
    pad.Touch(0, "ended", 880, 400);
    EXPECT_EQ(Axis("RA_Horizontal"), 0.f);

    // A button whose group is hidden blocks nothing.
    pad.world->Object("Canvas/TriggerBtn").SetActive(false);
    pad.Touch(2, "began", 1200, 200);
    EXPECT_FALSE(pad.stick("AimStick")._overlapped);
    EXPECT_EQ(pad.anchored("Canvas/AimStick/Knob"), Vector2(-80, 200));
    EXPECT_FALSE(pad.stick("AimStick").checkOverlay(Vector2(1200, 320))); // the zap button, its group hidden
    pad.Touch(2, "ended", 1200, 200);
}

TEST(TouchControls, ReleaseStickReturnsToRestAtOnceAndLeavesTheGrab) {
    Touchpad pad;
    pad.Touch(0, "began", 900, 400);
    pad.Touch(0, "moved", 880, 440);
    ASSERT_NE(Axis("RA_Horizontal"), 0.f);
    pad.stick("AimStick").releaseStick(); // as a scene taking control away does, between frames
    EXPECT_EQ(Axis("RA_Horizontal"), 0.f);
    EXPECT_EQ(Axis("RA_Vertical"), 0.f);
    EXPECT_EQ(pad.anchored("Canvas/AimStick/Knob"), Vector2(-240, 200));
    EXPECT_EQ(pad.anchored("Canvas/AimStick/Base"), Vector2(-240, 200));
    pad.world->Step();
    EXPECT_EQ(pad.watch().pressesSince(0), 0);
    EXPECT_FALSE(pad.grab().grabPressed);
}

TEST(AimingStick, ReleaseWithNothingLevitatedPressesGrabOnce) {
    Touchpad pad;
    // The movement stick never grabs.
    pad.Swipe(0, {300, 300}, {{320, 310}, {340, 320}});
    EXPECT_EQ(pad.watch().pressesSince(0), 0);

    const size_t before = pad.watch().frames.size();
    pad.Swipe(1, {900, 400}, {{920, 410}, {940, 420}});
    const auto& frames = pad.watch().frames;
    EXPECT_EQ(pad.watch().pressesSince(before), 1);
    // Pressed by the release (the last frame), not while held.
    EXPECT_TRUE(frames.back().pending);
    EXPECT_FALSE(frames[frames.size() - 2].pending);
}

TEST(AimingStick, ReleaseAfterAForcedDropOnlyClearsTheMark) {
    Touchpad pad;
    pad.Levitate();
    pad.Touch(0, "began", 900, 400);
    pad.Touch(0, "moved", 940, 400);
    // A creature forces the drop while the stick is held.
    pad.grab().turnOffGrab(true);
    ASSERT_TRUE(pad.grab().getForced());
    ASSERT_FALSE(pad.grab().getGrabbing());
    pad.world->Step();
    const size_t before = pad.watch().frames.size();
    pad.Touch(0, "ended", 940, 400);
    EXPECT_FALSE(pad.grab().getForced());
    EXPECT_FALSE(pad.watch().frames.back().forced);
    EXPECT_EQ(pad.watch().pressesSince(before), 0); // no shot, no lift

    // The next release presses again.
    pad.Swipe(0, {900, 400}, {});
    EXPECT_EQ(pad.watch().pressesSince(before), 1);
}

struct Tap {
    int delayFrames; // from the previous release to this press (frames of 1/30 s)
    int dragFrames;  // drags while pressed, one a frame
};
struct TapCase {
    const char* what;
    std::vector<Tap> taps;
    bool stillLevitating;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.what;
}

class AimingStickTaps : public testing::TestWithParam<TapCase> {};

TEST_P(AimingStickTaps, TwoQuickTapsDropTheLevitatedObject) {
    const TapCase c = GetParam();
    Touchpad pad;
    pad.Levitate();
    const size_t before = pad.watch().frames.size();
    for (const Tap& t : c.taps) {
        if (t.delayFrames > 1) pad.world->Step(t.delayFrames - 1);
        std::vector<Vector2> drags;
        for (int i = 1; i <= t.dragFrames; ++i)
            drags.push_back(Vector2(900.f + 2.f * static_cast<float>(i), 400));
        pad.Swipe(0, {900, 400}, drags);
    }
    EXPECT_EQ(pad.grab().getGrabbing(), c.stillLevitating) << c.what;
    EXPECT_EQ(pad.watch().pressesSince(before), 0) << c.what; // releases while levitating never press grab
}

INSTANTIATE_TEST_SUITE_P(
    AimingStick, AimingStickTaps,
    testing::Values(TapCase{"two taps 0.1 s apart", {{0, 0}, {3, 0}}, false},
                    TapCase{"one tap", {{0, 0}}, true},
                    TapCase{"a second tap 0.3 s after the release is a first tap", {{0, 0}, {9, 0}}, true},
                    TapCase{"... which a quick third tap completes", {{0, 0}, {9, 0}, {3, 0}}, false},
                    TapCase{"a second press dragging 0.3 s is no tap", {{0, 0}, {3, 9}}, true},
                    TapCase{"a first press dragging 0.3 s is no tap", {{0, 9}, {3, 0}}, true},
                    TapCase{"a first press dragging 0.23 s is a tap", {{0, 7}, {3, 0}}, false}));

TEST(AimingStick, DragTimeCountsOnlyWhileLevitating) {
    Touchpad pad;
    // Dragging with nothing levitated, then a levitation starts: two quick taps still drop it.
    pad.Touch(0, "began", 900, 400);
    for (int i = 1; i <= 12; ++i)
        pad.Touch(0, "moved", 900.f + static_cast<float>(i), 400);
    EXPECT_EQ(pad.stick("AimStick")._downTimer, 0.f);
    pad.Touch(0, "ended", 912, 400);
    pad.Levitate();
    pad.Swipe(0, {900, 400}, {});
    pad.world->Step(2);
    pad.Swipe(0, {900, 400}, {});
    EXPECT_FALSE(pad.grab().getGrabbing());
}

struct ZapCase {
    float heroX;
    int haveTuvo;
    bool shown;
};

void PrintTo(const ZapCase& c, std::ostream* os) {
    *os << "x " << c.heroX << " haveTuvo " << c.haveTuvo;
}

class ZapGroup : public testing::TestWithParam<ZapCase> {};

TEST_P(ZapGroup, ShownAtStartOnlyBeyond2400WithTheDog) {
    const ZapCase c = GetParam();
    Touchpad pad([&](Json& s) { ObjectIn(s, "Player")["position"] = Json::array({c.heroX, 1, 0}); }, false);
    platform::Preferences::SetInt("haveTuvo", c.haveTuvo);
    pad.world->Step();
    EXPECT_EQ(pad.shown("Canvas/ZapGroup"), c.shown);
    // Shown there, its button works and lies over the aiming stick.
    if (c.shown) {
        pad.Touch(0, "began", 1200, 320);
        EXPECT_TRUE(TouchControls::GetButtonDown("Zap"));
        pad.Touch(0, "ended", 1200, 320);
    }
    pad.world->Get<zapBtnCtrl>("Player").showBtn();
    EXPECT_TRUE(pad.shown("Canvas/ZapGroup"));
}

INSTANTIATE_TEST_SUITE_P(TouchControls, ZapGroup,
                         testing::Values(ZapCase{2400, 1, false}, ZapCase{2400.5f, 1, true},
                                         ZapCase{5000, 0, false}, ZapCase{5000, 2, false},
                                         ZapCase{5000, 1, true}, ZapCase{0, 1, false}));

TEST(ButtonHarness, BoundButtonsPushTheHeroInput) {
    auto button = [](const char* name, float x, const char* method) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
               std::to_string(x) + R"(, 100], "sizeDelta": [100, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Harness", "component": "buttonAndroidTest",
               "method": ")" +
               method + R"("}]}]})";
    };
    // The hero's controller is off, so nothing else writes its input.
    World world(R"({"scene": "harness", "objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "Rigidbody", "isKinematic": true},
         {"type": "playerStopper"}, {"type": "PlayerMove", "enabled": false}]},
      {"name": "Harness", "components": [{"type": "buttonAndroidTest"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Canvas"}],
       "children": [)" +
                button("Left", 100, "onMoveLeft") + ", " + button("Right", 300, "onMoveRight") + ", " +
                button("Jump", 500, "onJump") + "]}]}");
    InputDriver input(world);
    world.Step();
    auto& move = world.Get<PlayerMove>("Player");
    auto tap = [&](float x) {
        input.Touch(0, "began", x, 100);
        world.Step();
        input.Touch(0, "ended", x, 100);
        world.Step();
    };
    tap(300);
    EXPECT_EQ(move.h, 1);
    tap(100);
    EXPECT_EQ(move.h, -1);
    tap(500);
    EXPECT_EQ(move.h, -1);
    EXPECT_TRUE(world.Logs(platform::LogLevel::Error).empty());
}

float AimStore(const char* name) {
    return TouchControls::GetAimAxis(name);
}

TEST(AimPad, DragsAimAndALiftShootsInItsOwnStore) {
    Touchpad pad;
    pad.Touch(0, "began", 700, 300);
    pad.Touch(0, "moved", 764, 300);
    EXPECT_NEAR(AimStore("RA_Horizontal"), 0.1f, 1e-6); // 64 of its 640 width
    pad.Touch(0, "moved", 764, 364);
    EXPECT_NEAR(AimStore("RA_Vertical"), -0.1f, 1e-6);
    // The controls layer reads the aiming stick, not the pad.
    EXPECT_EQ(Axis("RA_Horizontal"), 1.f);
    pad.Touch(0, "ended", 796, 364);
    EXPECT_EQ(AimStore("Trigger"), -1.f);
    EXPECT_NEAR(AimStore("RA_Horizontal"), 0.1f, 1e-6); // the lift adds no offset
    pad.world->Step();
    EXPECT_EQ(AimStore("Trigger"), 0.f);
    EXPECT_EQ(AimStore("RA_Horizontal"), 0.f);
    EXPECT_EQ(AimStore("RA_Vertical"), 0.f);

    // A touch that begins on the ignored region neither aims nor shoots.
    pad.Swipe(1, {1200, 80}, {{1100, 200}});
    EXPECT_EQ(AimStore("RA_Horizontal"), 0.f);
    EXPECT_EQ(AimStore("Trigger"), 0.f);

    // A cancelled touch clears the aim in the next frame, without a shot.
    pad.Touch(2, "began", 700, 300);
    pad.Touch(2, "moved", 732, 300);
    pad.Touch(2, "cancelled", 732, 300);
    EXPECT_NEAR(AimStore("RA_Horizontal"), 0.05f, 1e-6);
    pad.world->Step();
    EXPECT_EQ(AimStore("RA_Horizontal"), 0.f);
    EXPECT_EQ(AimStore("Trigger"), 0.f);
}

TEST(AimPad, FingerIdsOutsideItsRecordsAreIgnored) {
    Touchpad pad;
    auto& device = platform::Input::Module();
    // Negative ids, and fingers beyond its three records, together with finger 0.
    for (int id : {-5, 3, 7})
        device.SetTouch(id, platform::TouchPhase::Began, Vector2(700, 300));
    pad.Touch(0, "began", 700, 300);
    for (int id : {-5, 3, 7})
        device.SetTouch(id, platform::TouchPhase::Moved, Vector2(1000, 600));
    pad.Touch(0, "moved", 764, 300);
    EXPECT_NEAR(AimStore("RA_Horizontal"), 0.1f, 1e-6);
    EXPECT_EQ(AimStore("RA_Vertical"), 0.f);
    EXPECT_TRUE(pad.world->Logs(platform::LogLevel::Error).empty());
}

TEST(TouchControls, ZeroSizesReadAsZero) {
    Touchpad pad([](Json& s) {
        ComponentIn(s, "Canvas/MoveStick", "SimpleJoystick")["MovementRange"] = 0;
        Json& padRect = ComponentIn(s, "Canvas/AimPad", "RectTransform");
        padRect["anchorMax"] = Json::array({0.5, 1}); // no width
    });
    pad.Touch(0, "began", 300, 300);
    pad.Touch(0, "moved", 330, 340);
    EXPECT_EQ(Axis("Horizontal"), 0.f);
    EXPECT_EQ(Axis("Vertical"), 0.f);
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Base"), Vector2(330, 340)); // follows the finger all the way
    pad.Touch(1, "began", 700, 300);
    pad.Touch(1, "moved", 764, 364);
    EXPECT_EQ(AimStore("RA_Horizontal"), 0.f);
    EXPECT_EQ(AimStore("RA_Vertical"), 0.f);
    pad.Touch(1, "ended", 764, 364);
    EXPECT_EQ(AimStore("RA_Horizontal"), 0.f);
}

TEST(TouchControls, SticksWithoutGrabBoxIgnoreTouches) {
    // The gun goes with it: it fires for the levitation controller.
    Touchpad pad([](Json& s) {
        Json& objects = s["objects"];
        for (const char* name : {"grabBox", "SHOOT"})
            for (auto it = objects.begin(); it != objects.end(); ++it)
                if ((*it)["name"] == name) {
                    objects.erase(it);
                    break;
                }
    });
    EXPECT_TRUE(pad.world->Logged("SimpleJoystick found no \"grabBox\"", platform::LogLevel::Error));
    const size_t errors = pad.world->Logs(platform::LogLevel::Error).size();
    pad.Touch(0, "began", 300, 300);
    pad.Touch(0, "moved", 340, 300);
    EXPECT_EQ(Axis("Horizontal"), 0.f);
    EXPECT_EQ(pad.anchored("Canvas/MoveStick/Knob"), Vector2(160, 160));
    pad.Touch(0, "ended", 340, 300);
    pad.Swipe(1, {900, 400}, {{930, 400}});
    EXPECT_EQ(pad.world->Logs(platform::LogLevel::Error).size(), errors);
}

TEST(TouchControls, TheExampleScriptShowsTheFloatingStickAGrabPressAndADrop) {
    const std::string data = std::string(CORVEL_SOURCE_DIR) + "/data/";
    auto w = World::FromFile(data + "scenes/touch-controls.json");
    const auto script = platform::InputScript::ParseFile(data + "scripts/touch-controls.json");
    auto& base = w->Get<platform::RectTransform>("Canvas/MoveStick/Base");
    auto& grab = w->Get<GrabPickups>("grabBox");
    std::map<int, float> horizontal;
    int firstPress = -1, dropped = -1;
    for (int f = 1; f <= 40; ++f) {
        script.Apply(f);
        w->Step();
        horizontal[f] = Axis("Horizontal");
        if (f == 8) {
            EXPECT_TRUE(w->Object("Canvas/MoveStick/Base").activeSelf());
            EXPECT_NEAR(base.anchoredPosition.x, 350, 0.1f); // dragged along by the finger at 400
        }
        if (f > 30 && !grab.getGrabbing() && dropped < 0) dropped = f;
    }
    // The controller handles a press in the frame it comes: with nothing here to lift, it fires the gun.
    for (const auto& e : w->Events("audio.oneshot"))
        if (e.data["path"] == "event:/Corvel/Corvel_Gun" && firstPress < 0) firstPress = e.frame;
    EXPECT_NEAR(horizontal[6], 0.6f, 1e-5);
    EXPECT_EQ(horizontal[8], 1.f);
    EXPECT_EQ(horizontal[12], 0.f);
    EXPECT_FALSE(w->Object("Canvas/MoveStick/Base").activeSelf());
    EXPECT_EQ(firstPress, 22); // the aiming stick's release
    EXPECT_EQ(dropped, 36);    // the second quick tap
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
