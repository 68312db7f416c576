#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
} // namespace platform

// A boulder held in every frame until the hero walks in, then let roll; the earthquake event starts
// with the release and the camera shakes once per life. The world reset puts the boulder back at its
// start position, where the hold keeps it.
class boulderRollActivator : public Behaviour {
public:
    Ref<GameObject> boulder;
    Ref<GameObject> player;
    bool releaseBoulder = false;
    bool canRelease = true;
    Ref<GameObject> camShaker;
    Vector3 startPos;
    platform::EventInstance earthQuake;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine ShakeCam();

private:
    WorldReset reset_;
};
