#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}
class Health;

// The dog's hit zone: an enemy staying in the dog's trigger takes the hero's hit points to zero, and the
// damage death follows.
class TuvoHealth : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<Health> health;

    void OnStart() override;
    void OnTriggerHold(platform::Collider& other) override;
};
