#pragma once
#include "platform/Prelude.h"

// An older shooter: the device button "Shoot" fires a copy of `bullet` from "shootSpawn" along the
// direction from the hero to "shootForce".
class firstlevelShoot : public Behaviour {
public:
    Ref<GameObject> bullet; // a template with a rigid body
    float shootspeed = 0;
    // Found at creation.
    Ref<GameObject> shootForce;
    Ref<GameObject> shootSpawn;
    Ref<GameObject> Player;

    void OnCreated() override;
    void OnUpdate() override;
};
