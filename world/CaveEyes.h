#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

// A pair of eyes in the dark that start blinking once a time has passed since the component started, and
// keep blinking.
class CaveEyes : public Behaviour {
public:
    float BlinkAnimTimer = 0; // seconds of game time
    Ref<platform::Animator> animator;

    void OnStart() override;
    void OnUpdate() override;

private:
    double started_ = 0;
};
