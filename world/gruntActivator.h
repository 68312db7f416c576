#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Plays the underwater grunt at the hero on every entry of the hero probe.
class gruntActivator : public Behaviour {
public:
    Ref<GameObject> player;
    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
};
