#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
}

// A one-event zone: the scene's event plays at the zone, at the zone's volume, from the hero probe's first
// stay until he leaves.
class fBomb : public Behaviour {
public:
    platform::EventReference asset;
    platform::EventInstance sound;
    bool canStartSound = true; // one-entry latch
    float volume = 1;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
