#pragma once
#include "platform/Prelude.h"

// At start switches on the mesh renderer of its own object.
class backgroundSwitcher : public Behaviour {
public:
    void OnStart() override;
};
