/*
 * Gives game code static access to the current engine's Clock. The clock's times are narrowed to
 * float, except in timeAsDouble, and inFixedStep decides whether deltaTime and time read the
 * physics values or the frame's.
 */
#include "platform/runtime/Time.h"

#include <algorithm>

#include "platform/runtime/Engine.h"

namespace platform {

namespace {
Clock& T() {
    return Engine::Current().time();
}
} // namespace

float Time::deltaTime() {
    return static_cast<float>(T().inFixedStep ? T().fixedDeltaTime : T().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float step) {
    // Keeps the step above zero: 0 or a negative step becomes 0.0001.
    T().fixedDeltaTime = std::max(1e-4f, step);
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
int Time::frameCount() {
    return T().frameCount;
}
float Time::timeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float scale) {
    // Time can stand still but not run backwards: -1 becomes 0.
    T().timeScale = std::max(0.f, scale);
}
float Time::maximumDeltaTime() {
    return static_cast<float>(T().maximumDeltaTime);
}
void Time::SetMaximumDeltaTime(float s) {
    T().maximumDeltaTime = std::max(1e-4f, s);
}
bool Time::inFixedStep() {
    return T().inFixedStep;
}

} // namespace platform
