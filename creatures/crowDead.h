#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Animator;
struct Contact;
} // namespace platform

// A shot crow's body: it lands on the floor in its landing pose and is gone in the respawn blackout.
class crowDead : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    WorldReset reset_;
};
