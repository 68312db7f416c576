#pragma once
#include "platform/Prelude.h"

// Asks for 30 frames a second in whatever scene carries it.
class frameRate : public Behaviour {
public:
    void OnCreated() override;
};
