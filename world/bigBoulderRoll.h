#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
struct Contact;
} // namespace platform

// The rolling sound of a boulder: it starts once per life on a floor contact above speed 10 and gives
// way to the stop sound when the boulder slows below 5, hits a spike button or the world resets.
class bigBoulderRoll : public Behaviour {
public:
    Ref<GameObject> player;
    bool canStopPlay = false;
    bool canStartPlay = true;
    float measure = 0; // the body's speed, taken each frame
    platform::EventInstance boulderRoll;
    platform::EventInstance boulderStop;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    void StopRolling();
    WorldReset reset_;
};
