#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// The hero's footsteps: one every 0.4 s while his animator is in "Run" on the ground.
class playerSounds : public Behaviour {
public:
    bool canFootstep = true;
    bool spikesKill = false; // set by kill zones; nothing reads it
    Ref<platform::Animator> animator;

    void OnUpdate() override;
    Routine Footsteps();
};
