#pragma once
#include "platform/Prelude.h"

// A stub scene's jump: asks for the scene "StartMenu" in every frame.
class testload : public Behaviour {
public:
    void OnUpdate() override;
};
