#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// Scenes may carry it with its animator; it does nothing.
class smokeMonster : public Behaviour {
public:
    Ref<platform::Animator> animator;
};
