#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
} // namespace platform

// A wind zone: it pushes the hero's body to the left and the dog along the world forward axis in every
// physics step they are inside, silences the hero's footsteps meanwhile, and has him lean into it
// ("WindWalk") while the stick is pushed fully right.
class Wind : public Behaviour {
public:
    float force = 0;
    float tuvoforce = 0;
    Ref<platform::Animator> corvelanimator;
    Ref<GameObject> soundBox;

    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
