#pragma once
#include "platform/Prelude.h"
#include "platform/ui/Gui.h"

namespace Zorvik {

// A debug label at the top of the screen: the frame time, damped over about `averageFrames` frames, in
// milliseconds and frames per second.
class FPSCounter : public Behaviour {
public:
    float averageFrames = 10.f;
    Color textColor = Color(1, 1, 1, 1);
    float fontSizeRatio = 0.04f;
    float _deltaTime = 0.f;
    float _dampFactor = 0.f;
    Rect _labelRect;
    platform::GuiStyle _style;

    void OnCreated() override;
    void OnUpdate() override;
    void OnGuiPass() override;
    // The label's text for a damped frame time; a frame time of 0 reads as 0 fps.
    static std::string LabelText(float deltaTime);
};

} // namespace Zorvik
