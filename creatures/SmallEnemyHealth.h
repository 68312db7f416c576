#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace platform {
struct Contact;
struct Material;
} // namespace platform
class Throwing;

// A kit enemy's hit points: hard impacts cost some, a fall in hit points flashes the enemy's material,
// and at none left it dies, back at its start with full hit points (`respawn`) or removed, leaving its
// `spawnOnDeath` objects where it then stands.
class SmallEnemyHealth : public Behaviour {
public:
    std::string impactSound; // clips
    std::string hurtSound;
    std::string deadSound;
    int currentHealth = 1;
    bool takeImpactDmg = false;
    bool onlyRigidbodyImpact = false;
    bool respawn = false;
    std::vector<std::string> impactFilterTag;
    float hitFlashDelay = 0.1f;
    float flashDuration = 0.9f;
    Color hitFlashColor = Color(1, 0, 0, 1);
    Ref<Transform> flashObject; // empty: the own object
    std::vector<Ref<GameObject>> spawnOnDeath;
    bool dead = false;
    bool flashing = false;
    Vector3 respawnPos;
    Color originalColor;
    int defHealth = 0;
    int h = 0;
    int hitForce = 0;
    bool hitColor = false;
    float nextFlash = 0;
    float stopFlashTime = 0;
    Ref<Throwing> throwing;

    void OnCreated() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    void Flash();
    void Death();
    platform::Material* FlashMaterial();
    void SetFlashColor(const Color& color);
};
