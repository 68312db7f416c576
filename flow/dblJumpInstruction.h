#pragma once
#include "platform/Prelude.h"

// Shows the double-jump poster once the hero has passed its checkpoint.
class dblJumpInstruction : public Behaviour {
public:
    Ref<GameObject> myCheckpoint; // carries a Checkpoint
    Ref<GameObject> myPoster;

    void OnUpdate() override;
};
