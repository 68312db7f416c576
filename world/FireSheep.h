#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
class Light;
} // namespace platform

// The older fire sheep: leaving a fire pit lights it for 22 s; water puts it out.
class FireSheep : public Behaviour {
public:
    Ref<GameObject> sheepsfire01;
    Ref<GameObject> sheepsfire02;
    Ref<GameObject> sheepsfire03;
    Ref<platform::Light> sheeplight;
    Ref<GameObject> firePit; // carries the firePit component
    bool sheepislit = false;
    float firetimer = 0; // game time at which the fire goes out

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    void SetLit(bool lit);
};
