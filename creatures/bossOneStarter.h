#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class withoutdying;

// The first boss's arena entry: the hero walking in closes both gates, starts the fight and the boss
// framing and arms the pass-without-dying challenge. The respawn blackout opens the gates and puts the
// entry back on; a beaten boss holds the gates open; past the fight's checkpoint the entry stays off.
class bossOneStarter : public Behaviour {
public:
    Ref<withoutdying> deathCheck;
    Ref<GameObject> bossScene;
    Ref<GameObject> mainCamera;
    Ref<GameObject> player;
    Ref<GameObject> myCheck;
    Ref<GameObject> BossCloseLeft;
    Ref<GameObject> BossCloseRight;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    void Gates(bool closed);
    WorldReset reset_;
};
