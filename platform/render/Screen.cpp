/*
 * Fronts the current engine's display state with static calls. Getters read the render module
 * afresh, and setters check or limit numeric values before storing them.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"

namespace platform {

int Screen::width() {
    return RenderModule::Current().width;
}
int Screen::height() {
    return RenderModule::Current().height;
}
bool Screen::fullScreen() {
    return RenderModule::Current().fullScreen;
}
void Screen::SetFullScreen(bool on) {
    RenderModule::Current().fullScreen = on;
}
void Screen::SetResolution(int w, int h, bool full) {
    // Refusing early leaves the three values unchanged together, and keeps zero out of the
    // camera's divisions.
    if (w <= 0 || h <= 0) {
        Debug::Error("Screen: refused resolution " + std::to_string(w) + " x " + std::to_string(h));
        return;
    }
    auto& d = RenderModule::Current();
    d.width = w;
    d.height = h;
    d.fullScreen = full;
}
Resolution Screen::currentResolution() {
    // Size comes from the live state, while the last value is fixed at 60.
    return Resolution{width(), height(), 60};
}
const std::vector<Resolution>& Screen::resolutions() {
    static const std::vector<Resolution> kAll = {
        {1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    // The list is static, so callers can hold the reference.
    return kAll;
}
int Screen::targetFrameRate() {
    return RenderModule::Current().targetFrameRate;
}
void Screen::SetTargetFrameRate(int fps) {
    // A rate of -5 is stored as 0.
    RenderModule::Current().targetFrameRate = std::max(0, fps);
}

} // namespace platform
