#include "mobile/FPSCounter.h"

#include <cmath>
#include <cstdio>

#include "platform/render/Screen.h"

PLATFORM_REGISTER(Zorvik::FPSCounter, platform::Behaviour,
                  FIELDS(averageFrames, textColor, fontSizeRatio, _deltaTime, _dampFactor, _labelRect))

namespace Zorvik {

void FPSCounter::OnCreated() {
    _deltaTime = 0.f;
    // Fewer than one frame to average over would overshoot (or divide by zero): one frame is the least.
    if (!(averageFrames >= 1.f)) {
        Debug::Warning("FPSCounter: averageFrames below 1 reads as 1", &gameObject());
        averageFrames = 1.f;
    }
    _dampFactor = 1.f / averageFrames;
    // The label's height is this share of the screen's: none, or all of it, at the most.
    if (!(fontSizeRatio >= 0.f && fontSizeRatio <= 1.f)) {
        Debug::Warning("FPSCounter: fontSizeRatio outside 0 to 1 reads as 0.04", &gameObject());
        fontSizeRatio = 0.04f;
    }
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    _labelRect = Rect(0, 0, w, h * fontSizeRatio);
    _style.alignment = "upperLeft";
    _style.fontSize = static_cast<int>(h * fontSizeRatio);
    _style.textColor = textColor;
}

void FPSCounter::OnUpdate() {
    _deltaTime += (Time::deltaTime() - _deltaTime) * _dampFactor;
}

std::string FPSCounter::LabelText(float deltaTime) {
    // Until a frame has been measured (the first pass, or a pause at time scale 0) there is no rate.
    const double fps = deltaTime > 0.f ? std::round(1.0 / deltaTime) : 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0, fps);
    return buf;
}

void FPSCounter::OnGuiPass() {
    platform::Gui::Label(_labelRect, LabelText(_deltaTime), _style);
}

} // namespace Zorvik
