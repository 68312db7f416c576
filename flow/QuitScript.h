#pragma once
#include "platform/Prelude.h"

// Quits the application when the device's escape key (the phone's back key) goes down.
class QuitScript : public Behaviour {
public:
    void OnUpdate() override;
};
