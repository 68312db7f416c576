#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}
class Health;
class GUIDeaths;

// A checkpoint trigger ("CheckPoint" + its number, tagged "Respawn"): the hero's body entering it writes
// the checkpoint record, unlocks its chapter and moves the respawn position of the hero's life controller
// and hit points here.
class Checkpoint : public Behaviour {
public:
    int chapterIdx = -1;
    bool needTuvo = false;
    bool finalCheckpoint = false;
    bool playerEntered = false;
    Ref<GameObject> player;
    Ref<Health> health;
    Ref<GUIDeaths> deathCounter;

    void OnCreated() override;
    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void Save();

private:
    void MoveRespawn();
};
