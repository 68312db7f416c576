#pragma once
#include "platform/Prelude.h"

// A zone that blocks the zap button while the hero is inside. A placeholder: its flag only; no behaviour
// yet.
class levitateStopper : public Behaviour {
public:
    bool canlevitate = true;
};
