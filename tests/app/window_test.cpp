// The window on a virtual display: it plays the demo level with scripted input and quits cleanly when
// the window is closed.
#include <gtest/gtest.h>

#if CORVEL_HAS_VIEWER

#include <SDL.h>

#include <cstdlib>

#include "SourceDir.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "platform/viewer/Window.h"

namespace {

TEST(Window, PlaysScriptedFramesAndEndsOnAClose) {
    setenv("SDL_VIDEODRIVER", "dummy", 1); // a virtual display: no X server needed
    auto w = platform::testing::World::FromFile(std::string(CORVEL_SOURCE_DIR) + "/data/scenes/demo.json");
    platform::Screen::SetTargetFrameRate(600); // the pace the game asks for; fast, to keep the test short
    auto script = platform::InputScript::Parse(
        platform::Json::parse(R"([{"frame": 10, "key": "space", "down": true, "source": "device"},
                                  {"frame": 12, "key": "space", "down": false, "source": "device"}])"),
        "script.json");
    int jumpFrames = 0;
    int last = 0;
    platform::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.beforeFrame = [&](int f) { script.Apply(f); };
    o.afterFrame = [&](int f) {
        last = f;
        if (platform::Input::GetButton("Jump")) ++jumpFrames;
        if (f == 300) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    std::string why = platform::RunWindow(w->engine(), o);
    ASSERT_EQ(why, "");
    EXPECT_EQ(last, 300);
    EXPECT_EQ(jumpFrames, 2);
    EXPECT_EQ(w->frame(), 300);
}

} // namespace

#endif
