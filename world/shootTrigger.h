#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A shot target: `shot` tells whether the last collider to enter was the hero's bullet, so any later
// entry clears it; the world reset clears it too.
class shootTrigger : public Behaviour {
public:
    bool shot = false;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
