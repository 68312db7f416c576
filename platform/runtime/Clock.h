#pragma once

namespace platform {

// The frame clock: advanced by the frame loop, read by the Time facade, the routine scheduler and the
// objects' life cycle.
struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    double deltaTime = 0, unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02, timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
    double accumulator = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

} // namespace platform
