#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// The rope a crate hangs by: a shot into its sphere trigger snaps it and lets the crate fall into the
// play plane. The world reset re-arms the trigger; the crate's own object reset brings it back.
class crateShoot : public Behaviour {
public:
    Ref<GameObject> ammoCrate;
    Ref<GameObject> player;
    Ref<GameObject> antiBullet; // a box that keeps shots off the crate while a crow holds the rope
    bool crowRope = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
