#pragma once
#include "platform/Prelude.h"

// A zone that blocks the zap button while the hero is inside. For now it only holds its flag; its zone
// behaviour is grown by a later change.
class levitateStopper : public Behaviour {
public:
    bool canlevitate = true;
};
