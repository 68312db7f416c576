#pragma once

namespace platform {

// Frame clock, sampled once per frame by the frame loop. Inside step and contact callbacks deltaTime()
// reads the fixed step and time() the physics clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool inFixedStep();
};

} // namespace platform
