#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
}

// A music zone for one of the level's three themes. Its theme starts on the hero probe's first visit (or
// the first after its music stopper re-armed it), and while the probe is inside, the zone tells the other
// two themes' zones to stop theirs.
class brelkMusic : public Behaviour {
public:
    platform::EventInstance mainTheme;
    platform::EventInstance guitarTheme;
    platform::EventInstance caveTheme;
    Ref<GameObject> player;
    bool playMusic = true; // start command, taken once the probe is in range
    bool stopMusic = false;
    bool inRange = false;
    Ref<GameObject> pause;
    bool firstMusic = false;
    bool guitar = false;
    bool caveslide = false;
    Ref<GameObject> mainMusic;
    Ref<GameObject> guitarMusic;
    Ref<GameObject> caveSlideMusic;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
