#pragma once
#include "platform/Prelude.h"

// Shows the mouse instructions while the levitation controller takes the mouse, else the controller's.
class instructionSwitcher : public Behaviour {
public:
    Ref<GameObject> mouseInstructions;
    Ref<GameObject> controllerInstructions;

    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<GameObject> grabBox_;
};
