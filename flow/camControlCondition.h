#pragma once
#include "platform/Prelude.h"

// Enables its camera zone's trigger box exactly while a pressure plate is pressed.
class camControlCondition : public Behaviour {
public:
    Ref<GameObject> mySwitch;

    void OnUpdate() override;
};
