// Device input and the on-screen controls layer, driven through the frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdlib.h>

#include "platform/Prelude.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::Input;
using platform::Json;
using platform::KeyCode;
using platform::TouchControls;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// A scene without objects: what these tests read comes from the drivers, the module and the
// project's bindings, not from components.
constexpr const char* kEmpty = R"({"scene": "input", "objects": []})";
// One frame of the test world in seconds. At 3 units per second an axis therefore moves 0.1 per
// frame.
constexpr float kDt = 1.0f / 30.0f;

// Smoothing, step by step: toward the keys' target at 3/s, back at 3/s, snapping to 0 on a reversal.
TEST(DeviceAxis, DigitalAxisSmoothsTowardTargetAndRawIsExact) {
    World world(kEmpty);
    // The Device source feeds the hardware layer that Input reads. A driver made without a source
    // feeds the on-screen layer instead.
    InputDriver keys(world, InputDriver::Source::Device);
    struct Phase {
        const char* press;   // key going down before the phase (or "")
        const char* release; // key going up before the phase (or "")
        int frames;
        float raw;
    };
    // At 0.1 per frame the axis reaches 1 after 10 frames and stays there for 2, falls to 0.6 in
    // 4, then snaps to 0 and runs to -0.3 in 3, and is back at 0 well within the last 15.
    const Phase phases[] = {
        {"right", "", 12, 1}, // rises to 1 after 10 frames, then stays
        {"", "right", 4, 0},  // falls back at gravity
        {"left", "", 3, -1},  // reversal: snaps to 0 before moving
        {"", "left", 15, 0},  // back to rest
    };
    // Carried from one phase to the next, since each phase starts from where the one before left
    // the axis.
    float expected = 0;
    for (const auto& p : phases) {
        if (*p.press) keys.KeyDown(p.press);
        if (*p.release) keys.KeyUp(p.release);
        for (int i = 0; i < p.frames; ++i) {
            // The step comes before the reads: a key change takes effect only when the next frame
            // latches it.
            world.Step();
            float target = p.raw;
            // The snap needs both values non-zero with different signs. With no key held the
            // target is 0, so the axis glides back instead of jumping.
            if (target != 0 && expected != 0 && Mathf::Sign(target) != Mathf::Sign(expected)) expected = 0;
            // After a snap the move still happens in the same frame: 0.6 becomes 0 and then -0.1.
            expected = Mathf::MoveTowards(expected, target, 3 * kDt);
            SCOPED_TRACE("frame " + std::to_string(world.frame()));
            // Repeated steps of 0.1 leave a small rounding remainder near zero, and the axis
            // reports a magnitude below 0.001 as exactly 0.
            EXPECT_NEAR(Input::GetAxis("Horizontal"), std::fabs(expected) < 0.001f ? 0 : expected, 1e-5);
            EXPECT_EQ(Input::GetAxisRaw("Horizontal"), p.raw);
        }
    }
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // Spot checks against the formula rather than the loop above.
    keys.KeyDown("d");
    // Three frames of 0.1 from rest give 0.3. The "d" key drives the same axis as "right".
    world.Step(3);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5);
    EXPECT_TRUE(Input::GetButton("Horizontal")); // an axis name reads as a button
}

TEST(DeviceAxis, GamepadAxisIsAnalogWithDeadZone) {
    World world(kEmpty);
    auto& m = Input::Module();
    m.SetGamepadAxis(0, 0.1f); // inside the 0.19 dead zone
    world.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // Outside the dead zone the value comes through as it is, neither rescaled nor smoothed: 0.5
    // reads 0.5 after a single frame.
    m.SetGamepadAxis(0, 0.5f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
    m.SetGamepadAxis(1, 1.f); // inverted in project.json
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.f);
}

// Records what each callback of a frame saw.
class EdgeProbe : public Behaviour {
public:
    std::vector<std::pair<int, bool>> stepDowns; // frame, pressed
    std::vector<std::pair<int, bool>> updateDowns, lateUps, touchDowns;
    // Physics steps may run more than once in a frame, so one frame number can appear several
    // times in this list.
    void OnStep() override { stepDowns.push_back({Time::frameCount(), Input::GetButtonDown("Jump")}); }
    void OnUpdate() override {
        updateDowns.push_back({Time::frameCount(), Input::GetButtonDown("Jump")});
        // The same button asked through the on-screen layer, to compare with the device's answer
        // in the same callback.
        touchDowns.push_back({Time::frameCount(), TouchControls::GetButtonDown("Jump")});
    }
    void OnLateUpdate() override { lateUps.push_back({Time::frameCount(), Input::GetButtonUp("Jump")}); }
};
PLATFORM_REGISTER(EdgeProbe, platform::Behaviour)

TEST(DeviceButtons, EdgesHoldInEveryStepAndCallbackOfTheFrame) {
    World world(R"({"scene": "t", "objects": [{"name": "P", "components": [{"type": "EdgeProbe"}]}]})");
    // Two idle frames come first, so the press lands in frame 3 and the lists also hold frames in
    // which the edge must be absent.
    world.Step(2);
    InputDriver(world, InputDriver::Source::Device).Press("Jump");
    world.Step(); // frame 3 runs two physics steps (1/30 s frames, 0.02 s steps)
    // Frame 4: the button is still held, so neither edge may show.
    world.Step();
    InputDriver(world).Release("Jump"); // the on-screen layer's release does not touch the device
    InputDriver(world, InputDriver::Source::Device).Release("Jump");
    // Frame 5 latches the device release, and only this frame may report the up edge.
    world.Step();
    auto& p = world.Get<EdgeProbe>("P");
    int stepsInPressFrame = 0;
    for (auto [frame, down] : p.stepDowns) {
        EXPECT_EQ(down, frame == 3) << "frame " << frame;
        stepsInPressFrame += frame == 3;
    }
    // Guards the loop above: without a physics step in frame 3 it would pass and prove nothing
    // about the press.
    EXPECT_GE(stepsInPressFrame, 1);
    for (auto [frame, down] : p.updateDowns)
        EXPECT_EQ(down, frame == 3) << "frame " << frame;
    for (auto [frame, down] : p.touchDowns) // device down reads through the on-screen layer too
        EXPECT_EQ(down, frame == 3) << "frame " << frame;
    for (auto [frame, up] : p.lateUps)
        EXPECT_EQ(up, frame == 5) << "frame " << frame;
}

TEST(DeviceButtons, KeysByCodeAndNameAndTapBetweenLatches) {
    World world(kEmpty);
    auto& m = Input::Module();
    m.SetKey(KeyCode::Escape, true);
    // A tap shorter than a frame is not lost: the next latch reports both the down and the up
    // edge, though the key is no longer held.
    m.SetKey(KeyCode::Escape, false); // down and up before one latch
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(TouchControls::GetButtonDown("Cancel")); // the back key is "Cancel"
    // An edge lasts one frame, so the next latch clears it.
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown("escape"));
    m.SetKey(KeyCode::O, true);
    m.SetKey(KeyCode::Mouse0, true);
    m.SetMousePosition({100, 50});
    world.Step();
    EXPECT_TRUE(Input::GetKey("o"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButton("Shoot"));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
    // A name that is not known reads as not pressed and is logged; it does not throw. An unknown
    // axis behaves likewise and reads 0.
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_TRUE(world.Logged("unknown key name \"no such key\""));
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.f);
    EXPECT_TRUE(world.Logged("input axis \"Sideways\" is not set up"));
}

TEST(Touches, PhasesAndPositionsAcrossFrames) {
    World world(kEmpty);
    InputDriver d(world);
    // The finger id is 3 but the touch is read at index 0: GetTouch takes a place in the list of
    // current touches, not an id.
    d.Touch(3, "began", 10, 20);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    // No new event for the finger, so it stays in the list and its phase turns from Began to
    // Stationary.
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Stationary);
    d.Touch(3, "moved", 15, 20);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Moved);
    // The change since the last position: from (10, 20) to (15, 20) is (5, 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    d.Touch(3, "ended", 15, 20);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Ended);
    // An ended touch is reported for one frame and leaves the list in the next, after which index
    // 0 is out of range.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST(Touches, AFingerLiftedInOneFrameAndDownInTheNextBeginsAgain) {
    World world(kEmpty);
    InputDriver d(world);
    d.Touch(0, "began", 10, 20);
    world.Step();
    d.Touch(0, "ended", 10, 20);
    world.Step();
    // The same finger id returns in the very next frame, with no frame between in which the list
    // is empty. It must count as a new touch and not as a move.
    d.Touch(0, "began", 40, 50); // a quick second tap
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Began);
    // The new touch starts from its own position; measured from the old one the delta would be
    // (30, 30).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2());
    // A cancelled touch has to free its finger id just as an ended one does.
    d.Touch(0, "cancelled", 40, 50);
    world.Step();
    d.Touch(0, "began", 40, 50);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Began);
}

// An on-screen stick: registers on enable, unregisters on disable.
class TestStick : public Behaviour {
public:
    std::string axisName = "Horizontal";
    float deflection = 0;
    // Stays 0 when the registration is refused, as the twin stick shows below.
    int handle = 0;
    void OnEnabled() override { handle = TouchControls::RegisterAxis(axisName, this); }
    void OnDisabled() override { TouchControls::UnregisterAxis(handle); }
    // The value is pushed in each update, so a changed deflection reaches the layer with the next
    // frame.
    void OnUpdate() override { TouchControls::SetAxis(handle, deflection); }
};
PLATFORM_REGISTER(TestStick, platform::Behaviour, FIELDS(axisName, deflection))

TEST(OnScreenLayer, StickOrDeviceAxisAndSecondRegistrationRefused) {
    // "Twin" starts inactive, so its OnEnabled has not run and "Stick" is the first to register
    // the axis.
    World world(R"({"scene": "t", "objects": [
        {"name": "Stick", "components": [{"type": "TestStick", "deflection": 0.5}]},
        {"name": "Twin", "active": false, "components": [{"type": "TestStick"}]}]})");
    world.Step();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Horizontal"), 0.5f); // raw is the stick's value
    world.Write("Stick.TestStick.deflection", -1);
    world.Step();
    EXPECT_EQ(TouchControls::GetAxisRaw("Horizontal"), -1.f);

    // Activating runs OnEnabled at once, so the refusal is logged without a step. The first stick
    // keeps the axis.
    world.Object("Twin").SetActive(true);
    EXPECT_TRUE(
        world.Logged("on-screen axis \"Horizontal\" is already registered", platform::LogLevel::Error));
    EXPECT_EQ(world.Get<TestStick>("Twin").handle, 0);

    // Disabling unregisters the stick, and from then on the layer falls back to the device axis of
    // the same name.
    world.Get<TestStick>("Stick").SetEnabled(false);
    InputDriver(world, InputDriver::Source::Device).KeyDown("right");
    world.Step();
    EXPECT_FALSE(TouchControls::AxisRegistered("Horizontal"));
    // One frame of the held key gives 0.1 smoothed, while the raw value is already 1.
    EXPECT_NEAR(TouchControls::GetAxis("Horizontal"), 0.1f, 1e-5); // the device's smoothed value
    EXPECT_EQ(TouchControls::GetAxisRaw("Horizontal"), 1.f);
}

TEST(OnScreenLayer, ButtonDownFromEitherSource) {
    World world(kEmpty);
    struct Case {
        bool device, touch;
    };
    // Device only, on-screen only, then both. The cases share one world, so each must release what
    // it pressed before the next begins.
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.device) + std::to_string(c.touch));
        if (c.device) InputDriver(world, InputDriver::Source::Device).Press("Jump");
        if (c.touch) InputDriver(world).Press("Jump");
        world.Step();
        EXPECT_TRUE(TouchControls::GetButtonDown("Jump"));
        EXPECT_TRUE(TouchControls::GetButton("Jump"));
        EXPECT_EQ(Input::GetButtonDown("Jump"), c.device); // the device layer sees only its own
        // The second frame with the button held: the state stays, the down edge is gone.
        world.Step();
        EXPECT_FALSE(TouchControls::GetButtonDown("Jump"));
        EXPECT_TRUE(TouchControls::GetButton("Jump"));
        if (c.device) InputDriver(world, InputDriver::Source::Device).Release("Jump");
        if (c.touch) InputDriver(world).Release("Jump");
        world.Step();
        EXPECT_TRUE(TouchControls::GetButtonUp("Jump"));
        EXPECT_FALSE(TouchControls::GetButton("Jump"));
    }
    // A held device button masks the on-screen release.
    InputDriver(world, InputDriver::Source::Device).Press("Grab");
    InputDriver(world).Press("Grab");
    world.Step();
    InputDriver(world).Release("Grab");
    world.Step();
    // The layer's button is the union of both sources. The device still holds it, so the combined
    // state has not changed and there is no up edge.
    EXPECT_FALSE(TouchControls::GetButtonUp("Grab"));
    EXPECT_TRUE(TouchControls::GetButton("Grab"));
}

TEST(OnScreenLayer, ScriptedStickAndAimStoreAreSeparate) {
    World world(kEmpty);
    // The scripted value stands in for a stick: no component registers this axis, yet it reads 1
    // in each of the three frames.
    InputDriver(world).HoldAxis("RA_Horizontal", 1);
    world.Step(3);
    EXPECT_EQ(TouchControls::GetAxis("RA_Horizontal"), 1.f); // held until the next entry
    // Aim values have a store of their own: the held axis does not show up there, and writing
    // -0.25 to the store below leaves the axis at 1.
    EXPECT_EQ(TouchControls::GetAimAxis("RA_Horizontal"), 0.f);
    TouchControls::SetAimAxis("RA_Horizontal", -0.25f);
    EXPECT_EQ(TouchControls::GetAimAxis("RA_Horizontal"), -0.25f);
    EXPECT_EQ(TouchControls::GetAxis("RA_Horizontal"), 1.f);
    // With the Device source a held axis goes to the hardware layer and is read through Input.
    InputDriver(world, InputDriver::Source::Device).HoldAxis("Trigger", 1);
    world.Step();
    EXPECT_EQ(Input::GetAxisRaw("Trigger"), 1.f);
}

TEST(InputScriptActions, MalformedEntriesNameTheReason) {
    World world(kEmpty);
    struct Case {
        const char* entry;
        const char* reason;
    };
    // The entries cover a missing value, one out of range, a number where a boolean is due, an
    // unknown source, an unknown key name, an unknown phase and a missing position.
    const Case cases[] = {
        {R"({"frame": 1, "axis": "Horizontal"})", "needs a \"value\" from -1 to 1"},
        {R"({"frame": 1, "axis": "Horizontal", "value": 2})", "needs a \"value\" from -1 to 1"},
        {R"({"frame": 1, "button": "Jump", "down": 1})", "needs \"down\": true or false"},
        {R"({"frame": 1, "button": "Jump", "down": true, "source": "pad"})",
         "\"source\" is \"touch\" or \"device\""},
        {R"({"frame": 1, "key": "hyper", "down": true})", "\"key\" takes a key name"},
        {R"({"frame": 1, "touch": 0, "phase": "tapped", "position": [0, 0]})", "needs a \"phase\""},
        {R"({"frame": 1, "touch": 0, "phase": "began"})", "needs a \"position\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        try {
            platform::InputScript::Parse(Json::array({Json::parse(c.entry)}), "in.json");
            // Reached only if Parse did not throw; without it an accepted entry would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const platform::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // The message must also carry the file name given to Parse and the entry's place,
            // counted from 0.
            EXPECT_NE(std::string(e.what()).find("in.json: entry 0"), std::string::npos) << e.what();
        }
    }
    auto script = platform::InputScript::Parse(
        Json::parse(
            R"([{"frame": 2, "key": "space", "down": true}, {"frame": 3, "key": "space", "down": false}])"),
        "in.json");
    for (int f = 1; f <= 3; ++f) {
        // Entries for a frame are applied before that frame is stepped, so they are latched in it.
        // Frame 1 has none, frame 2 presses and frame 3 releases.
        script.Apply(f);
        world.Step();
        EXPECT_EQ(Input::GetButtonDown("Jump"), f == 2) << f;
        EXPECT_EQ(Input::GetButton("Jump"), f == 2) << f;
    }
}

} // namespace

namespace {

// A bad "input" section in project.json names the file and the place, and no engine is made from it.
TEST(InputSettings, BadBindingsNameTheFileAndPlace) {
    struct Case {
        const char* section;
        const char* message;
    };
    const Case cases[] = {
        {R"({"axes": [{"name": "H", "positive": ["hyper"]}]})",
         "input.axes[0]: \"positive\": unknown key \"hyper\""},
        {R"({"axes": [{"name": "H", "positive": "d", "gravity": -1}]})",
         "input.axes[0]: \"gravity\" must be"},
        {R"({"axes": [{"positive": "d"}]})", "input.axes[0].name: expected a name"},
        {R"({"axes": [{"name": "H"}]})", "needs \"negative\"/\"positive\" keys or a \"gamepadAxis\""},
        {R"({"buttons": [{"name": "Jump", "key": "space"}]})", "input.buttons[0]: unknown key \"key\""},
        {R"({"axis": []})", "input: unknown key \"axis\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // Made anew for each case, so no project file is left over from the one before.
        const platform::testing::TempDir dir("corvel-input");
        const std::string& root = dir.path();
        {
            // The inner block closes the stream, so the file is complete before the world reads
            // it.
            std::ofstream f(root + "/project.json");
            f << R"({"buildList": [], "input": )" << c.section << "}";
        }
        platform::testing::WorldOptions options;
        options.dataRoot = root;
        try {
            // Loading happens in the constructor, so a bad section throws here and no world comes
            // to exist.
            World world(options);
            ADD_FAILURE() << "accepted";
        } catch (const platform::LoadError& e) {
            std::string what = e.what();
            // The message names the full path of the file, followed by the place inside the
            // section.
            EXPECT_NE(what.find(root + "/project.json: "), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        EXPECT_EQ(platform::Engine::CurrentOrNull(), nullptr); // the failed engine is not left current
    }
}

TEST(OnScreenLayer, OnScreenOnlyNamesReadZeroWithoutAStick) {
    World world(kEmpty);
    world.Step();
    // These names read as 0 or not pressed without any warning, unlike a name such as "Sideways",
    // which Input reports as not set up.
    EXPECT_EQ(TouchControls::GetAxis("RA_Vertical"), 0.f);
    EXPECT_FALSE(TouchControls::GetButtonDown("SwitchHero"));
    EXPECT_TRUE(world.Logs(platform::LogLevel::Warning).empty());
}

} // namespace
