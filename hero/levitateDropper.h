#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A zone that cuts a running levitation when the hero probe enters; the grab itself stays on.
class levitateDropper : public Behaviour {
public:
    Ref<GameObject> grabBox; // found: "grabBox"
    bool entered = false;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
};
