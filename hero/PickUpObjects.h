#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// An older prototype: "Grab" near the dog's head sends an electricity projectile to the object; once the
// projectile touches it, the object turns kinematic and is drawn to the lift point, where it sticks.
class PickUpObjects : public Behaviour {
public:
    float pullDamping = 5;
    float rotDamping = 10;
    float projectileSpeed = 10;
    Ref<GameObject> projectile;
    Ref<GameObject> liftpos;
    bool pickup = false;
    bool shootprojectile = false;
    // Found at creation.
    Ref<GameObject> tuvo; // "tuvo_head"
    Ref<GameObject> player;

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
};
