#pragma once
#include "creatures/AttackingCrow.h"

namespace platform {
struct Contact;
}

// The attacking crow: perched until the hero's body enters one of its triggers, then it steers toward the
// chase spot, swoops past the hero and back again, and on touching his body carries him off to his death.
// A bullet stops a grab; shots fired from the air earn achievements. It restores its own state in the
// respawn blackout; a crow that should never return leaves the level once the hero respawns well past it.
class EnemyAIBirds : public AttackingCrow {
public:
    Ref<GameObject> GuiDeath;
    bool canGrabPlayer = true;
    bool shotBird = false;
    bool stayDead = false;
    bool goneForever = false;
    bool noScopeHot = false;

    void OnStart() override;
    void OnContactBegin(const platform::Contact& contact) override;
    Routine grabPlayer();

protected:
    bool FrameStart() override;
    void AfterDamage() override;
    bool Carrying() const override { return flyUp && !shotBird; }
    void Shot() override;

private:
    void WorldResetStep();
    void ReleaseHeldHero();
    platform::RoutineHandle grab_; // the grab of this life, if any
};
