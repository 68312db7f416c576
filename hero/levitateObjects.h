#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}
class GrabPickups;

// An older zone: a "Pickup" in it while a grab press waits is held at the lift point from then on, for
// the rest of the scene, and "grabBox" goes to the world origin.
class levitateObjects : public Behaviour {
public:
    bool levitate = false;
    Ref<GameObject> pickupObj;
    Ref<GameObject> liftPos; // found: "liftPos"
    Ref<GameObject> grabBox; // found: "grabBox"
    Ref<GrabPickups> grabControl;

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
};
