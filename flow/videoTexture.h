#pragma once
#include "platform/Prelude.h"

// No behaviour: it reads "Jump" in each frame and does nothing with it.
class videoTexture : public Behaviour {
public:
    void OnUpdate() override;
};
