/*
 * Sets the x scale once, at start: a native ratio of 1.5 on a screen of ratio 2 gives 0.75, and y
 * and z stay as they were.
 */
#include "flow/GuiRatioFixer.h"

#include "platform/render/Screen.h"

PLATFORM_REGISTER(GuiRatioFixer, platform::Behaviour, FIELDS(m_NativeRatio))

void GuiRatioFixer::OnStart() {
    const float ratio =
        static_cast<float>(platform::Screen::width()) / static_cast<float>(platform::Screen::height());
    Vector3 scale = transform().localScale();
    scale.x = m_NativeRatio / ratio;
    transform().SetLocalScale(scale);
}
