#pragma once
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Boulders held until the hero walks in; the trigger stays live, so every entry releases them again,
// while the shake and rumble come once per life.
class boulderFallTwo : public Behaviour {
public:
    std::vector<Ref<GameObject>> boulders;
    Ref<GameObject> earthquake; // carries the rumble's sound source
    Ref<GameObject> camShake;
    bool shakeOnce = true;
    bool canshakeCam = false;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine camshaker();

private:
    WorldReset reset_;
};
