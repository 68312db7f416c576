// The touch controls in the window: the left mouse button works them as one finger.
#include <gtest/gtest.h>

#if CORVEL_HAS_VIEWER

#include <SDL.h>

#include <cstdlib>
#include <map>

#include "SourceDir.h"
#include "hero/GrabPickups.h"
#include "mobile/SimpleJoystick.h"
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
