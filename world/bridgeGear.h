#pragma once
#include "platform/Prelude.h"

// A gear that turns while the bridge's deck moves: about its forward axis while it lowers.
class bridgeGear : public Behaviour {
public:
    Ref<GameObject> myBridge;
    float gearSpeed = 0; // degrees per second

    void OnUpdate() override;
};
