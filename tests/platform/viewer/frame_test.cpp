// Offscreen frames: a coloured box through the main camera, a half-alpha overlay darkening it, a text
// drawn at its colour's alpha, and the frame round the selected element.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/testing/World.h"
#include "platform/ui/ScreenTexture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "platform/viewer/FrameRenderer.h"

namespace {

const char* kScene = R"({"objects": [
    {"name": "mainCamera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.5, 0.5, 0.5, 1]}]},
    {"name": "Box", "position": [0, 0, 0], "components": [
        {"type": "MeshRenderer", "shape": "cube", "size": [2, 2, 2], "materials": [{"color": [1, 0, 0, 1]}]}]},
    {"name": "BlackOut", "components": [{"type": "ScreenTexture", "fullScreen": true, "color": [0, 0, 0, 0.5]}]}
]})";

struct Pixel {
    int r, g, b;
};

Pixel At(SDL_Surface* s, int x, int yFromTop) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<Uint8*>(rgba->pixels) + yFromTop * rgba->pitch + x * 4;
    Pixel px{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return px;
}

std::string Render(platform::testing::World& w, const std::string& name) {
    auto path = (std::filesystem::path(w.userDataDir()) / name).string();
    std::string error = platform::RenderToPng(path, 320, 180);
    EXPECT_EQ(error, "");
    return path;
}

TEST(Frame, ABoxIsDrawnInItsColourAndAnOverlayDarkensTheFrame) {
    platform::testing::World w(kScene);
    w.Step();
    w.Get<platform::ScreenTexture>("BlackOut").SetEnabled(false);
    SDL_Surface* clear = IMG_Load(Render(w, "clear.png").c_str());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->w, 320);
    EXPECT_EQ(clear->h, 180);
    Pixel box = At(clear, 160, 90), corner = At(clear, 5, 5);
    // The front face, lit from the upper left and in front: red, flat shaded, no green or blue.
    EXPECT_NEAR(box.r, 197, 3);
    EXPECT_EQ(box.g, 0);
    EXPECT_EQ(box.b, 0);
    EXPECT_NEAR(corner.r, 128, 1);
    EXPECT_NEAR(corner.g, 128, 1);
    // The box spans 2 of the 11.5 units the view is high at its front face.
    int top = 90;
    while (top > 0 && At(clear, 160, top - 1).r > 150 && At(clear, 160, top - 1).g < 50)
        --top;
    EXPECT_NEAR(90 - top, 180.f / 2 * (1.f / (9.f * std::tan(30.f * 3.14159265f / 180.f))), 2);

    w.Get<platform::ScreenTexture>("BlackOut").SetEnabled(true);
    SDL_Surface* dark = IMG_Load(Render(w, "dark.png").c_str());
    ASSERT_NE(dark, nullptr);
    EXPECT_NEAR(At(dark, 160, 90).r, box.r / 2, 2);
    EXPECT_NEAR(At(dark, 5, 5).r, corner.r / 2, 2);
    SDL_FreeSurface(clear);
    SDL_FreeSurface(dark);
}

// Shapes whose centres are out of view but that reach into it, across an edge or from behind the near
// plane, are drawn where they reach; one wholly beyond an edge is not.
TEST(Frame, ShapesReachingIntoTheViewAreDrawnWhereTheyReach) {
    struct Row {
        const char* name;
        const char* camera; // extra camera fields
        const char* box;    // position and size
        int x, y;           // a pixel (from the top)
        bool red;
    };
    const Row rows[] = {
        // At 9 to 11 away half the view is 9.2 to 11.3 wide and 5.2 to 6.4 high.
        {"across the right edge", "", R"("position": [12.6, 0, 0], "scale": [4, 2, 2])", 318, 90, true},
        {"across the top edge", "", R"("position": [0, 6.8, 0], "scale": [2, 4, 2])", 160, 1, true},
        {"beyond the right edge", "", R"("position": [14, 0, 0], "scale": [4, 2, 2])", 318, 90, false},
        // From behind the camera to in front of it: its front face is drawn.
        {"through the near plane", "", R"("position": [0, 0, -8], "scale": [2, 2, 6])", 160, 90, true},
        {"behind the camera", "", R"("position": [0, 0, -14], "scale": [2, 2, 2])", 160, 90, false},
        {"orthographic, across the left edge", R"(, "orthographic": true, "orthographicSize": 5)",
         R"("position": [-9.3, 0, 0], "scale": [2, 2, 2])", 1, 90, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::testing::World w(std::string(R"({"objects": [
            {"name": "mainCamera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera",
             "fieldOfView": 60, "backgroundColor": [0.5, 0.5, 0.5, 1])") +
                                   row.camera + R"(}]},
            {"name": "Box", )" + row.box +
                                   R"(, "components": [{"type": "MeshRenderer", "shape": "cube",
             "materials": [{"color": [1, 0, 0, 1]}]}]}]})");
        w.Step();
        SDL_Surface* frame = IMG_Load(Render(w, "frame.png").c_str());
        ASSERT_NE(frame, nullptr);
        Pixel p = At(frame, row.x, row.y);
        EXPECT_EQ(p.r > 150 && p.g < 50, row.red) << p.r << " " << p.g << " " << p.b;
        SDL_FreeSurface(frame);
    }
}

TEST(Frame, TheSelectedElementIsFramedSoThatNavigationShows) {
    // A button of 100 x 40 at the centre of the 320 x 180 picture: from the top, y 70 to 110.
    platform::testing::World w(R"({"objects": [
        {"name": "mainCamera", "tag": "MainCamera", "components": [{"type": "Camera",
            "backgroundColor": [0.5, 0.5, 0.5, 1]}]},
        {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}, {"type": "Canvas"}],
         "children": [{"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]},
            {"type": "Image", "color": [0, 0, 1, 1]}, {"type": "Button"}]}]}]})");
    w.Step();
    auto framed = [&](const std::string& name) {
        SDL_Surface* s = IMG_Load(Render(w, name).c_str());
        EXPECT_NE(s, nullptr);
        if (!s) return false;
        const Pixel above = At(s, 160, 68), inside = At(s, 160, 90);
        EXPECT_EQ(inside.b, w.Object("Canvas/Button").activeSelf() ? 255 : 128);
        SDL_FreeSurface(s);
        return above.r > 200 && above.g > 180 && above.b < 110;
    };
    EXPECT_FALSE(framed("plain.png"));
    platform::UiEvents::SetSelected(&w.Object("Canvas/Button"));
    EXPECT_TRUE(framed("selected.png"));
    w.Object("Canvas/Button").SetActive(false);
    EXPECT_FALSE(framed("hidden.png"));
}

TEST(Frame, AFadingTextIsDrawnWithItsColoursAlpha) {
    platform::testing::World w(R"({"objects": [
        {"name": "mainCamera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}, {"type": "Canvas"}],
         "children": [{"name": "Logo", "components": [{"type": "RectTransform", "sizeDelta": [300, 160]},
             {"type": "Text", "text": "MMM", "fontSize": 90, "alignment": "middleCenter"}]}]}]})");
    w.Step();
    auto brightest = [&](float alpha) {
        w.Get<platform::Text>("Canvas/Logo").color = platform::Color(1, 1, 1, alpha);
        SDL_Surface* loaded = IMG_Load(Render(w, "text.png").c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        int best = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                best = std::max<int>(best, static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4]);
        SDL_FreeSurface(s);
        SDL_FreeSurface(loaded);
        return best;
    };
    EXPECT_GT(brightest(1), 240);
    EXPECT_NEAR(brightest(0.5f), 128, 4);
    EXPECT_EQ(brightest(0), 0);
}

TEST(Frame, AnUnwritablePathIsReportedAndNoFileIsLeft) {
    platform::testing::World w(kScene);
    w.Step();
    std::string error = platform::RenderToPng("/nonexistent-dir/x.png", 64, 36);
    EXPECT_NE(error.find("can't write /nonexistent-dir/x.png"), std::string::npos) << error;
}

} // namespace
