#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
}

// A song zone: the hero probe's first stay starts the zone's song (and silences its other three), leaving
// fades it out, and outside the zone the song is told to stop in every frame. The songs sit at the listener.
class brelkmusicBomb : public Behaviour {
public:
    platform::EventInstance woodlandSong;
    platform::EventInstance oneForSorrowSong;
    platform::EventInstance blitzSong;
    platform::EventInstance drowningSong;
    bool canPlay = true; // one-entry latch; also: the probe is outside
    bool isWoodlands = false;
    bool isOneForSorrow = false;
    bool isBlitz = false;
    bool isDrowning = false;
    Ref<GameObject> listener;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    void StopFlagged();
};
