#pragma once
#include <vector>

namespace platform {

struct Resolution {
    int width = 0, height = 0, refreshRate = 60;
};

// The screen: headless 1280 x 720 unless set; never 0.
class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetFullScreen(bool on);
    // Non-positive sizes are refused with a logged error.
    static void SetResolution(int width, int height, bool fullScreen);
    static Resolution currentResolution();
    static const std::vector<Resolution>& resolutions();
    // The frame rate the game asks for (0: as fast as allowed).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace platform
