// The touch controls in the window: the left mouse button works them as one finger, and fingers of a
// touch device each are a touch of their own.
#include <gtest/gtest.h>

#if CORVEL_HAS_VIEWER

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "SourceDir.h"
#include "hero/GrabPickups.h"
#include "mobile/SimpleJoystick.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Screen.h"
#include "platform/testing/World.h"
#include "platform/viewer/Window.h"

namespace {

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = finger;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    SDL_PushEvent(&ev);
}

// Finger numbers alike in their last three digits, and the mouse down at once: four touches, none sharing
// an id.
TEST(WindowTouch, EveryFingerAndTheMouseAreTouchesOfTheirOwn) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::testing::World w(R"({"objects": []})");
    platform::Screen::SetTargetFrameRate(600);
    std::map<int, std::vector<platform::Touch>> seen;
    platform::WindowOptions o;
    o.maxFrames = 8;
    o.beforeFrame = [](int f) {
        if (f == 2) {
            PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
            PushFinger(SDL_FINGERDOWN, 0, 0.1f, 0.5f);
            PushFinger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f);
            PushFinger(SDL_FINGERDOWN, -1, 0.9f, 0.5f);
        }
        if (f == 4) PushFinger(SDL_FINGERUP, 1000, 0.5f, 0.5f);
        if (f == 5) PushFinger(SDL_FINGERDOWN, 2000, 0.3f, 0.5f);
    };
    o.afterFrame = [&](int f) { seen[f] = platform::Input::touches(); };
    ASSERT_EQ(platform::RunWindow(w.engine(), o), "");
    ASSERT_EQ(seen[3].size(), 4u);
    std::set<int> ids;
    for (const auto& t : seen[3]) {
        EXPECT_EQ(t.phase, platform::TouchPhase::Began);
        ids.insert(t.fingerId);
    }
    EXPECT_EQ(ids.size(), 4u);
    // The lifted finger ends once; the next finger down begins as a touch of its own.
    int ended = 0;
    for (const auto& t : seen[5])
        ended += t.phase == platform::TouchPhase::Ended;
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(seen[6].size(), 4u);
    int began = 0;
    for (const auto& t : seen[6])
        began += t.phase == platform::TouchPhase::Began;
    EXPECT_EQ(began, 1);
}

TEST(WindowTouch, TheMouseDragsTheSticksAndTapsTheAimingStickOnce) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto w = platform::testing::World::FromFile(std::string(CORVEL_SOURCE_DIR) +
                                                "/data/scenes/touch-controls.json");
    platform::Screen::SetTargetFrameRate(600);
    auto& grab = w->Get<GrabPickups>("grabBox");
    auto& aim = w->Get<SimpleJoystick>("Canvas/AimStick");
    // Window pixels from the top-left; events pushed before frame f arrive in frame f + 1.
    const std::map<int, std::function<void()>> script = {
        {4, [] { PushMouse(SDL_MOUSEBUTTONDOWN, 300, 720 - 300); }},
        {5, [] { PushMouse(SDL_MOUSEMOTION, 330, 720 - 340); }},
        {7, [] { PushMouse(SDL_MOUSEBUTTONUP, 330, 720 - 340); }},
        {9, [&] { grab.grabbing = true; }}, // something is levitated
        {10, [] { PushMouse(SDL_MOUSEBUTTONDOWN, 900, 720 - 400); }},
        {11, [] { PushMouse(SDL_MOUSEBUTTONUP, 900, 720 - 400); }},
        {13, [] { PushMouse(SDL_MOUSEBUTTONDOWN, 900, 720 - 400); }},
        {14, [] { PushMouse(SDL_MOUSEBUTTONUP, 900, 720 - 400); }},
    };
    std::map<int, float> horizontal, vertical;
    std::map<int, int> taps;
    std::map<int, bool> levitating;
    platform::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.maxFrames = 20;
    o.beforeFrame = [&](int f) {
        if (auto it = script.find(f); it != script.end()) it->second();
    };
    o.afterFrame = [&](int f) {
        horizontal[f] = platform::TouchControls::GetAxis("Horizontal");
        vertical[f] = platform::TouchControls::GetAxis("Vertical");
        taps[f] = aim._pressNum;
        levitating[f] = grab.getGrabbing();
    };
    ASSERT_EQ(platform::RunWindow(w->engine(), o), "");
    EXPECT_NEAR(horizontal[6], 0.6f, 1e-5);
    EXPECT_NEAR(vertical[6], -0.8f, 1e-5); // up reads negative
    EXPECT_EQ(horizontal[8], 0.f);
    // One click is one tap: the drop needs the second.
    EXPECT_EQ(taps[12], 1);
    EXPECT_TRUE(levitating[12]);
    EXPECT_FALSE(levitating[15]);
    EXPECT_FALSE(grab.grabPressed); // releases while levitating never press the grab
}

} // namespace

#endif
