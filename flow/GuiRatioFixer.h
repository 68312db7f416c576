#pragma once
#include "platform/Prelude.h"

// Fits its object's width to the screen: x scale = the native width-to-height ratio over the screen's.
class GuiRatioFixer : public Behaviour {
public:
    float m_NativeRatio = 0;

    void OnStart() override;
};
