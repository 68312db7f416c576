#pragma once
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class withoutdying;
namespace platform {
class Animator;
class Collider;
} // namespace platform

// The start of the river ride: the hero's shot sets the crate's clip going, arms the pass-without-dying
// challenge, shakes the camera and lets the rocks above the river fall. Until a post takes the ride over, a
// death stops the clip and the ride can be shot again.
class crateRiverStart : public Behaviour {
public:
    Ref<withoutdying> deathCheck;
    Ref<platform::Animator> crateAnim;
    std::vector<Ref<GameObject>> rocks;
    Ref<GameObject> player;
    Ref<GameObject> camShake;
    bool check42 = true; // the start still owns the ride's reset
    bool triggered = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine camshaker();

private:
    WorldReset reset_;
};
