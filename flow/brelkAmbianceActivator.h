#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
}

// An ambience zone: the hero probe's first stay starts the zone's beds (forest, water, cave, bunker) and
// leaving fades them out; the beds follow the hero. Every zone also keeps the game's buses paused exactly
// while the game is.
class brelkAmbianceActivator : public Behaviour {
public:
    platform::EventInstance brelkEvent; // no behaviour
    bool canPlayEvent = true;           // the zone has not started its beds since the probe last left
    bool forest = false;
    bool cave = false;
    bool bunker = false;
    bool water = false;
    Ref<GameObject> player;
    platform::EventInstance forestAmbiance;
    platform::EventInstance caveAmbiance;
    platform::EventInstance bunkerAmbiance;
    platform::EventInstance waterAmbiance;
    platform::Bus sfxBus;
    platform::Bus ambianceBus;
    platform::Bus musicBus;
    Ref<GameObject> pause;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
