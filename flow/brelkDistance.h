#pragma once
#include "platform/Prelude.h"

// Switches the sound emitter on its own object on exactly while the hero is within 1000 units; switching
// it off stops nothing that plays.
class brelkDistance : public Behaviour {
public:
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
};
