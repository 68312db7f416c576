#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform
class Throwing;

// Hit points of the hero (the older damage death), of kit enemies and of crows. Damage lowers
// `currentHealth`; the hurt hero is locked and braked, and dies `loadDelay` seconds after his hit points
// reach zero. A death returns the object to `respawnPos` or, without `respawn`, ends it for good.
class Health : public Behaviour {
public:
    int currentHealth = 1;
    int defHealth = 0;
    int h = 0;
    bool respawn = false;
    Vector3 respawnPos;
    float loadDelay = 0;
    float counter = 0;
    bool takeImpactDmg = false;
    bool onlyRigidbodyImpact = false;
    std::vector<std::string> impactFilterTag;
    int hitForce = 0;
    std::string impactSound;
    std::string hurtSound;
    std::string deadSound;
    float flashDuration = 0.9f;
    bool flashing = false;
    float stopFlashTime = 0;
    bool dead = false;
    bool reallyDead = true;
    bool tuvoDrop = false;
    std::vector<Ref<GameObject>> spawnOnDeath;
    bool isbird = false;
    Ref<GameObject> player;
    Ref<GameObject> boyMesh;
    Ref<GameObject> crowGraveyard;
    Ref<Throwing> throwing;

    void OnCreated() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnTriggerBegin(platform::Collider& other) override;
    void Death();

private:
    void Hurt();
    bool diedForGood_ = false; // after it, Death does nothing
};
