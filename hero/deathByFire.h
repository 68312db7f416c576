#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform

// The hero kit's instant killers, chosen by flags: fire, spikes from above or below or the side, the
// first boss's striking arm and falling objects, for the hero and for the dog. Each death is counted in
// the death statistics and becomes a death request on the hero's life controller.
class deathByFire : public Behaviour {
public:
    bool fire = true;
    bool spikeDown = false;
    bool spikeSide = false;
    bool bossOneArm = false;
    bool fallingObject = false;
    bool impaleAnim01 = false;
    bool impaleAnim02 = true;
    Ref<GameObject> innerCore;
    Ref<GameObject> outerCore;
    Ref<GameObject> tuvoInnerCore;
    Ref<GameObject> tuvoOuterCore;
    Ref<platform::Animator> playeranim;
    Ref<GameObject> player;
    Ref<GameObject> GuiDeath;
    Ref<GameObject> hammerCollider;
    Ref<GameObject> armCollider;
    Ref<GameObject> shockwave01;
    Ref<GameObject> shockwave02;
    bool tuvoCanDie = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    void CountTuvoOnce();
    void HeroCatchesFire();
    WorldReset reset_;
};
