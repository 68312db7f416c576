#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The hanging weight: a body without gravity that falls when a bullet hits it while its plate is pressed,
// and hangs again at its start pose, at rest, in the respawn blackout.
class schnitzleFall : public Behaviour {
public:
    Vector3 startPos;
    Quaternion startRot;
    Ref<GameObject> player;
    Ref<GameObject> button; // the plate that must be pressed

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
