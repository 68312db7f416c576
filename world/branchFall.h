#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform

// A branch that cracks when the hero's body touches it and breaks when he then enters its trigger; its
// animation's "fallDown" state lets it fall. It returns to its start pose at the world reset until the
// hero has reached the dog's place, and whenever he is far from it.
class branchFall : public Behaviour {
public:
    Ref<GameObject> animator; // carries the branch's state machine
    bool canbreakbranch = false;
    Vector3 startPos;
    Quaternion startRot;
    Ref<GameObject> player;
    Ref<GameObject> checkpointTuvo;
    bool canPlayCrack = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    void HoldAtStart();
    WorldReset reset_;
};
