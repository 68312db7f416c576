#pragma once
#include "platform/Prelude.h"

// A scene switch on "Player" for the hero controller's input block: while false the hero ignores all
// input. No component sets it.
class TuvoSwitcher : public Behaviour {
public:
    bool Switch = false;
};
