#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
}

// A wooden barrier that a burning sheep burns down once it has stayed 2 s: the flames rise, the boulders
// it held are released and its planks fall. Taking the sheep out in the first 2 s calls it off. The world
// reset puts the fire out and re-arms it; planks and boulders stay where they fell.
class burnStuff : public Behaviour {
public:
    Ref<GameObject> PlankOne;
    Ref<GameObject> PlankTwo;
    Ref<GameObject> PlankThree;
    Ref<GameObject> PlankFour;
    Ref<GameObject> boulderOne;
    Ref<GameObject> boulderTwo;
    Ref<GameObject> boulderThree;
    Ref<GameObject> boulderFour;
    Ref<GameObject> flameOne;
    Ref<GameObject> flameTwo;
    Ref<GameObject> flameThree;
    Ref<GameObject> flameFour;
    Ref<GameObject> mySheep; // the last sheep that entered
    bool burnWood = false;   // a burning sheep is in the volume
    bool canBurnWood = true; // the burn sequence may start
    bool canStop = false;    // the burn can still be called off
    Ref<GameObject> player;
    platform::EventInstance woodBurnSound;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    Routine BurnIt();

private:
    void SetFlames(bool on);
    WorldReset reset_;
    bool soundOn_ = false; // the fire sound started and has not been stopped since
};
