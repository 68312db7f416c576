#pragma once
#include <functional>
#include <string>

namespace platform {

class Engine;

struct WindowOptions {
    int width = 1280, height = 720;
    int maxFrames = -1; // stop after this many frames (-1: until closed or the game quits)
    // Called before each frame with its number (scripted input), and after it (frame lines).
    std::function<void(int frame)> beforeFrame;
    std::function<void(int frame)> afterFrame;
    std::function<bool()> interrupted; // true: stop now
};

// Plays the current engine in a resizable window at the frame rate the game sets (30 unless set), fed by
// real time; keyboard, gamepad and mouse drive the input layers. Returns "" when the session ended
// normally (window closed, game quit, frame limit), or the reason no window could be opened (no display),
// in which case nothing was run.
std::string RunWindow(Engine& engine, const WindowOptions& options);

} // namespace platform
