#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A volume that slows the game's time to 0.05 when an enemy enters it while the hero is in the air, and
// puts it back to 1 when any enemy leaves, on a full "Trigger" press or once the hero is dead. It holds no
// pause lock, so where a pause menu runs the slow-down lasts until that menu's next frame.
class enemySlowTime : public Behaviour {
public:
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
