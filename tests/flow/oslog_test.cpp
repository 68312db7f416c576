// The on-screen log (its lines' lifetimes, their fade in the last second, one removal per pass, the
// instance and its clearing starts) and the small scene utilities.
#include <gtest/gtest.h>

#include "flow/GuiRatioFixer.h"
#include "flow/OSLog.h"
#include "flow/instructionSwitcher.h"
#include "hero/GrabPickups.h"
#include "platform/core/Text.h"
#include "platform/render/Screen.h"
#include "platform/testing/World.h"
#include "platform/ui/Gui.h"

#if CORVEL_HAS_VIEWER
#include <SDL.h>
#include <SDL_image.h>

#include "platform/viewer/FrameRenderer.h"
#endif

using platform::testing::World;

namespace {

// With these values the rows lie at y = 20, 32 and 44, each 300 wide and 25 high.
const char* kLogScene = R"({"scene": "log", "objects": [
    {"name": "Log", "components": [{"type": "OSLog", "startRect": [10, 20, 300, 25], "verticalDistance": 12}]}]})";

// The labels of the latest GUI pass.
std::vector<platform::GuiCommand> Labels() {
    std::vector<platform::GuiCommand> out;
    // The draw list can hold other kinds of GUI commands too, so only the labels are kept, in the
    // order in which they were drawn.
    for (const auto& c : platform::Gui::drawList())
        if (c.kind == platform::GuiCommand::Kind::Label) out.push_back(c);
    return out;
}

// LogMessage puts the short date in front of the text, so the tests have to build the same prefix
// before they compare.
std::string Line(const std::string& message) {
    return "[" + platform::ShortDateText() + "] : " + message;
}

TEST(OnScreenLog, ALineOfFiveSecondsShowsFullForFourThenFadesOverTheLastAndGoes) {
    World w(kLogScene);
    w.Step();
    // The alpha of 0.1 is there to be ignored: the log keeps red, green and blue but sets the
    // alpha itself, to 1 and later to the fade.
    OSLog::LogMessage("hello", Color(0.2f, 0.4f, 0.6f, 0.1f), 5);
    const float start = static_cast<float>(w.time());
    // -1 means not sampled yet; the loop fills it once, from the first frame at or after 4.5
    // seconds.
    float fadeAt45 = -1;
    bool fullUntil4 = true;
    int lastShown = 0;
    while (w.time() < start + 5.5) {
        w.Step();
        const float t = static_cast<float>(w.time()) - start;
        const auto labels = Labels();
        // Once the line has gone there is nothing to check, and lastShown must keep the last frame
        // that drew it.
        if (labels.empty()) continue;
        lastShown = w.frame();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, Line("hello"));
        const Rect r = labels[0].rect;
        EXPECT_TRUE(r.x == 10 && r.y == 20 && r.width == 300 && r.height == 25);
        EXPECT_NEAR(labels[0].color.r, 0.2f, 1e-6);
        EXPECT_NEAR(labels[0].color.b, 0.6f, 1e-6);
        if (t < 3.99f && labels[0].color.a != 1) fullUntil4 = false;
        if (t > 4) {
            // In the last second the alpha equals the seconds left: at t = 4.5 it is 0.5, at t =
            // 4.9 it is 0.1.
            EXPECT_NEAR(labels[0].color.a, 5 - t, 1e-3) << t;
        }
        if (fadeAt45 < 0 && t >= 4.5f) fadeAt45 = labels[0].color.a;
    }
    EXPECT_TRUE(fullUntil4);
    // The sample can come up to one frame late, which at a thirtieth of a second lowers the alpha
    // to about 0.467, hence the tolerance of 0.04.
    EXPECT_NEAR(fadeAt45, 0.5f, 0.04f);
    // The line was written after the first frame, so that frame is taken off before the count is
    // turned into seconds.
    EXPECT_NEAR((lastShown - 1) * w.frameDt(), 5, 0.05);
    EXPECT_TRUE(OSLog::logs().empty());
}

TEST(OnScreenLog, LinesStackDownwardAndExpiringTogetherLeaveOneAPassHidingTheLinesBehind) {
    World w(kLogScene);
    w.Step();
    OSLog::LogMessage("first", Color::white(), 1);
    OSLog::LogMessage("second", Color::white(), 1);
    OSLog::LogMessage("third", Color::white(), 10);
    w.Step();
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(labels[i].rect.y, 20 + 12 * static_cast<float>(i));
    // Stops at the frame whose pass removes the first line. A removal ends the pass, so even the
    // third line, with nine seconds left, is not drawn in it.
    while (OSLog::logs().size() == 3)
        w.Step();
    EXPECT_TRUE(Labels().empty()) << "the first went; none behind it drawn";
    w.Step();
    EXPECT_EQ(OSLog::logs().size(), 1u);
    EXPECT_TRUE(Labels().empty()) << "the second went";
    w.Step();
    labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, Line("third"));
    EXPECT_EQ(labels[0].rect.y, 20) << "moved up to the first row";
}

TEST(OnScreenLog, ALineWithoutTimeGoesBeforeItIsEverDrawn) {
    World w(kLogScene);
    w.Step();
    // Both an exact zero and a negative time count as run out, so the first pass removes the line
    // instead of drawing it.
    for (float t : {0.f, -2.f}) {
        OSLog::LogMessage("never", Color::white(), t);
        w.Step();
        EXPECT_TRUE(Labels().empty()) << t;
        EXPECT_TRUE(OSLog::logs().empty()) << t;
    }
}

TEST(OnScreenLog, TheFirstLogIsTheInstanceAndEveryLogThatStartsClearsTheLines) {
    World w(kLogScene);
    w.Step();
    OSLog* first = OSLog::Instance();
    ASSERT_EQ(first, &w.Get<OSLog>("Log"));
    OSLog::LogMessage("before", Color::white(), 10);
    // This load adds to the world and the first log stays alive. The new log still clears the
    // shared lines as it starts, but it does not take over as the instance.
    w.Load(R"({"objects": [{"name": "Second", "components": [{"type": "OSLog"}]}]})", "second.json");
    w.Step();
    EXPECT_EQ(OSLog::Instance(), first);
    EXPECT_TRUE(OSLog::logs().empty());
    // The second log is alive but does not move up when the instance goes. The place stays empty
    // until another log starts, as the third one does below.
    platform::Destroy(&w.Object("Log"));
    w.Step();
    EXPECT_EQ(OSLog::Instance(), nullptr) << "once its object is gone";
    w.Load(R"({"objects": [{"name": "Third", "components": [{"type": "OSLog"}]}]})", "third.json");
    w.Step();
    EXPECT_EQ(OSLog::Instance(), &w.Get<OSLog>("Third"));
}

// The console code may write before any log has started; the line waits in the list that a starting log
// clears.
TEST(OnScreenLog, ALineLoggedBeforeAnyLogStartedIsSafeAndDroppedWhenOneStarts) {
    World w(R"({"scene": "empty", "objects": []})");
    w.Step();
    EXPECT_EQ(OSLog::Instance(), nullptr);
    OSLog::LogMessage("early", Color::white(), 10);
    // The list exists without any log object, so the line is stored at once, with its date prefix
    // and the current time. The size is asserted because the next lines index into the list.
    ASSERT_EQ(OSLog::logs().size(), 1u);
    EXPECT_EQ(OSLog::logs()[0].Message, Line("early"));
    EXPECT_EQ(OSLog::logs()[0].StartTime, static_cast<float>(w.time()));
    w.Load(kLogScene, "log.json");
    w.Step();
    EXPECT_TRUE(OSLog::logs().empty());
    EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
}

#if CORVEL_HAS_VIEWER
TEST(OnScreenLog, ItsLinesAreDrawnInTheWindowInTheirColourAndPlace) {
    World w(R"({"scene": "log", "objects": [
        {"name": "mainCamera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Log", "components": [{"type": "OSLog", "startRect": [10, 100, 300, 30]}]}]})");
    w.Step();
    // The alpha of 0.3 must not reach the picture: blended with black it would leave the green at
    // about 77 of 255, below the 100 that the count asks for.
    OSLog::LogMessage("all well", Color(0, 1, 0, 0.3f), 5);
    w.Step();
    const std::string path = w.userDataDir() + "/log.png";
    // The call returns an error text, so an empty one means that the picture was written.
    ASSERT_EQ(platform::RenderToPng(path, 320, 180), "");
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The conversion fixes the byte order to red, green, blue, alpha, four bytes a pixel, whatever
    // format the PNG was loaded in. It makes a second surface, so both have to be freed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    int inside = 0, outside = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are found by the pitch, not by the width times four, because a surface may pad
            // its rows.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[1] < 100 || p[0] > 40 || p[2] > 40) continue; // green text on black
            const bool inRect = x >= 10 && x < 310 && y >= 100 && y < 130;
            ++(inRect ? inside : outside);
        }
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);
    // The count depends on the shapes of the letters, so a low bound is enough here, while not a
    // single green pixel may lie outside the rectangle.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}
#endif

TEST(SceneUtilities, TheRatioFixerFitsTheWidthToTheScreen) {
    World w(R"({"scene": "ratio", "objects": [{"name": "Banner", "scale": [2, 3, 4],
        "components": [{"type": "GuiRatioFixer", "m_NativeRatio": 1.5}]}]})");
    platform::Screen::SetResolution(1280, 720, false);
    w.Step();
    // The x scale is replaced, not multiplied: 1.5 / 1.7778 is about 0.844, and the 2 from the
    // scene plays no part.
    EXPECT_NEAR(w.Object("Banner").transform().localScale().x, 1.5f / (1280.f / 720.f), 1e-5);
    EXPECT_EQ(w.Object("Banner").transform().localScale().y, 3);
    EXPECT_EQ(w.Object("Banner").transform().localScale().z, 4);
}

TEST(SceneUtilities, TheInstructionSwitcherShowsTheMouseOrTheControllerInstructions) {
    World w(R"({"scene": "switch", "objects": [
        {"name": "grabBox", "components": [{"type": "GrabPickups"}]},
        {"name": "Mouse"}, {"name": "Pad"},
        {"name": "Switcher", "components": [
            {"type": "instructionSwitcher", "mouseInstructions": "Mouse", "controllerInstructions": "Pad"}]}]})");
    // The third round goes back to the mouse, which shows that an object the switcher has hidden
    // can be shown again.
    for (bool mouse : {true, false, true}) {
        w.Get<GrabPickups>("grabBox").useMouse = mouse;
        w.Step();
        EXPECT_EQ(w.Object("Mouse").activeSelf(), mouse);
        EXPECT_EQ(w.Object("Pad").activeSelf(), !mouse);
    }
}

TEST(SceneUtilities, TheTimingLoggerWritesAStepLineAndAFrameLineAndTheEmptyOnesDoNothing) {
    World w(R"({"scene": "timing", "objects": [{"name": "Timer", "components": [
        {"type": "updatefixedupdate"}, {"type": "videoTexture"}, {"type": "videoStopper"}, {"type": "movieTexture"},
        {"type": "myShit"}, {"type": "findScripts"}, {"type": "firefly"}]}]})");
    w.Step(3);
    int steps = 0, frames = 0;
    for (const auto& e : w.Logs(platform::LogLevel::Info)) {
        if (e.message == "FixedUpdate time: 0.020000") ++steps;
        if (e.message == "Update time: 0.033333") ++frames;
    }
    EXPECT_EQ(frames, 3);
    // Three frames last 0.1 s, which makes five steps of 0.02 s; four are accepted because the
    // last step may fall just beyond the third frame.
    EXPECT_GE(steps, 4); // 0.1 s of 0.02 s steps
    EXPECT_TRUE(w.Logs(platform::LogLevel::Warning).empty());
}

} // namespace
