#pragma once
#include "platform/Prelude.h"

class Health;

// On the dog: a dog left more than 1180 units behind ends the hero's life through his hit points.
class tuvoDeathRules : public Behaviour {
public:
    Ref<GameObject> player; // the object tagged "Player" at start
    Ref<Health> health;

    void OnStart() override;
    void OnUpdate() override;
};
