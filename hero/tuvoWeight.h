#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// On the dog's body object: masses by the triggers the dog is in. A floor button makes the dog heavy
// while it stands on it; the slides weigh down the object "Root".
class tuvoWeight : public Behaviour {
public:
    Ref<GameObject> root;

    void OnStart() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
