#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform

// The kill zone behind most instant deaths: fall pits, spike beds, fire pits, boss lasers, crushers,
// falling boulders and crows' bodies. An entry becomes a death request on the hero's life controller, a
// count in the death statistics where the kind counts, and a death sound.
class killbox : public Behaviour {
public:
    bool firepit = false;
    bool spikes = false;
    bool bossLaser = false;
    bool boulder = false;
    bool collision = false;
    bool isCrow = false;
    bool isWater = false;
    bool dontCount = false;
    bool canKill = true;
    bool canHitCorvel = true;
    Ref<GameObject> player;
    Ref<GameObject> GuiDeath;
    platform::EventInstance deathFall;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    WorldReset reset_;
};
