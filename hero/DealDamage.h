#pragma once
#include "platform/Prelude.h"

class Health;

// Knocks a victim back and takes its hit points unless it is flashing; the hurt, the flash and the death
// are the victim's own Health's work in its next frames.
class DealDamage : public Behaviour {
public:
    Ref<Health> health; // of the last victim

    void Attack(GameObject& victim, int dmg, float pushHeight, float pushForce);
};
