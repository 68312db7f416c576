#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Animator;
}

// Holds a bird's look-around back for `BirdAnimTimer` seconds after each respawn blackout.
class BirdTimer : public Behaviour {
public:
    float BirdAnimTimer = 1;
    float birdTime = 0;
    Ref<platform::Animator> animator;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;

private:
    WorldReset reset_;
};
