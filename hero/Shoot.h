#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class ParticleSystem;
class ParticleEmitter;
} // namespace platform

// An older shot effect: the device button "Shoot" shows the force volume "shootForce" in front of the
// hero for 0.3 s, with a 0.1 s burst of its particle effects.
class Shoot : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<platform::ParticleSystem> flash;
    Ref<platform::ParticleSystem> smoke;
    Ref<platform::ParticleSystem> bullet;
    Ref<platform::ParticleEmitter> particles;
    bool shooter = false;
    float shoottimer = 0;
    float particletimer = 0;
    Ref<GameObject> shootForce; // found: "shootForce"

    void OnCreated() override;
    void OnUpdate() override;

private:
    void SetEmitters(bool on);
};
