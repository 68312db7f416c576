#pragma once
#include "platform/Prelude.h"

// Scene switch for the hero's input block; no component sets it. Grown by a later change if needed.
class TuvoSwitcher : public Behaviour {
public:
    bool Switch = false;
};
