#pragma once
#include <string>

#include "platform/Prelude.h"

namespace platform {
class Animator;
}

// An ambient crow that cannot harm anyone: it looks around or pecks, flies off toward `flyDir` when the
// hero fires near it, and takes its pose from the hero's distance (an enemy crow flies and attacks in
// animation only). Its idle call repeats on the object's sound source. It keeps its state across a
// respawn.
class CrowActions : public Behaviour {
public:
    Ref<platform::Animator> animator;
    float speed = 2;
    Ref<GameObject> flyDir;
    bool flyoff = false;
    Ref<GameObject> wings;
    float CrowAnimTimer = 1;
    bool pecking = false;
    bool enemy = false;
    Ref<GameObject> player;
    bool dead = false;
    float startFlying = 45;
    float startAttacking = 10;
    std::string crowIdleSound;
    std::string crowAttack;
    bool canstartIdleCrow = true;

    void OnStart() override;
    void OnUpdate() override;
    Routine IdleCrow();

private:
    void ShowWings(bool shown);
};
