#pragma once
#include "platform/Prelude.h"

// A batch of the second boss's spikes: one flag, raised and lowered by the boss's spike sequence, that
// the batch's spikes follow.
class spikeParent : public Behaviour {
public:
    bool activate = false;
};
