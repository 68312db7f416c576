#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A pushed crate entering the trigger opens the two flippers (their colliders go off); the world reset
// closes them again.
class boulderLock : public Behaviour {
public:
    Ref<GameObject> flipperOne;
    Ref<GameObject> flipperTwo;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
