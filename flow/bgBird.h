#pragma once
#include "platform/Prelude.h"

namespace platform {
class Animator;
}

// A background bird of the ending: it takes off `timer` seconds after the ending's bird signal ends.
class bgBird : public Behaviour {
public:
    float timer = 0;
    Ref<platform::Animator> animator;
    Ref<GameObject> end;
    float birdTimer = 0;

    // Never, until the signal comes.
    static constexpr float NEVER = 1e10f;

    void OnStart() override;
    void OnUpdate() override;
};
