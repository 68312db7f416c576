#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A rolled-up swing that a shot unrolls; its seat is solid only while the hero probe is above it.
class swingRoll : public Behaviour {
public:
    Ref<GameObject> animator; // carries the swing's state machine
    Ref<GameObject> swingCollider;
    Ref<GameObject> raycastDetector;
    bool isRolled = true;
    bool canPlaySound = true;
    Ref<GameObject> player;
    bool posDown = false;
    Ref<GameObject> arrowObj; // optional hint

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
