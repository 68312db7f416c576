#pragma once
#include "platform/Prelude.h"

// A debug timing logger: a line for every physics step's length and one for every frame's time.
class updatefixedupdate : public Behaviour {
public:
    void OnStep() override;
    void OnUpdate() override;
};
