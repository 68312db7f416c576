#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}
class Health;

// A volume that kills the big dog when any enemy enters it: its hit points go to zero and its own health
// takes it from there.
class EnemyKiller : public Behaviour {
public:
    Ref<GameObject> bigdog;
    Ref<Health> health; // the big dog's, taken at start

    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
};
