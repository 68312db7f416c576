#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A zone that makes the dog (and, when set, the hero) lighter or heavier while inside and gives the old
// masses back on leaving. The respawn blackout and the zone's switch-off latch put the hero back at mass
// 1; the latch also closes the zone.
class tuvoChangeWeight : public Behaviour {
public:
    float enterWeight = 0;
    float enterWeightCorvel = 0;
    bool canChangeCorvelWeight = false;
    Ref<GameObject> mySwitchOff; // carries a switchWeightOff latch
    float exitWeight = 0;
    float exitWeightCorvel = 0;
    bool corvelEntered = false;
    Ref<GameObject> player;
    Ref<GameObject> tuvo;

    // The lightest mass the zone gives: a mass of zero or less would make a static body, and the dog's
    // impulse jump divides by it.
    static constexpr float kLightest = 0.0001f;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    WorldReset reset_;
};
