#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
}

// Deep water: the hero probe entering counts a drowning at once; a second later the drowning sequence
// makes the death request.
class drowner : public Behaviour {
public:
    bool drownPlayer = false;
    bool canDrown = true;
    Ref<platform::Animator> animator;
    Ref<GameObject> player;
    Ref<GameObject> mainCam;
    Ref<GameObject> GuiDeath;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine Drown();

private:
    WorldReset reset_;
};
