#pragma once
#include "creatures/AttackingCrow.h"

namespace platform {
struct Contact;
}

// The older attacking crow: it chases from its creation, keeps steering while it carries, grabs on every
// touch of the hero's body, counts no death and only plays a sound when shot.
class EnemyAIBirds_BCKP : public AttackingCrow {
public:
    EnemyAIBirds_BCKP() { birdInChaseMode = true; }

    void OnContactBegin(const platform::Contact& contact) override;
    Routine grabPlayer();

protected:
    bool FrameStart() override;
    void BeforeSteering() override { chase = true; }
    bool Carrying() const override { return flyUp; }
    void Shot() override;

private:
    void WorldResetStep();
};
