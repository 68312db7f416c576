#pragma once
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Boulders held in place until the hero walks into the trigger or shoots its target; either release
// shakes the camera with a rumble. The world reset re-arms the shot and both colliders and stops the
// rumble; the boulders stay where they fell.
class boulderFall : public Behaviour {
public:
    std::vector<Ref<GameObject>> boulders;
    Ref<GameObject> earthquake; // carries the rumble's sound source
    Ref<GameObject> camShake;
    bool canshakeCam = false;
    Ref<GameObject> player;
    Ref<GameObject> myShootTrigger;
    bool canShoot = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine camshaker();

private:
    WorldReset reset_;
};
