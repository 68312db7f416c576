#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
class Light;
} // namespace platform

// The older fire pit: the lit sheep brought into it kindles it for good.
class firePit : public Behaviour {
public:
    Ref<GameObject> firepitfire01;
    Ref<GameObject> firepitfire02;
    Ref<platform::Light> firepitLight;
    Ref<GameObject> firesheep; // carries the FireSheep component
    bool firepitislit = false;

    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
};
