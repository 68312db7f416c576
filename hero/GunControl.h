#pragma once
#include <string>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class ParticleSystem;
class ParticleEmitter;
} // namespace platform
class GrabPickups;

// The gun on "SHOOT": fires one energy bullet per trigger command, at most one every 0.7 s, and during a
// lift turns the "Trigger" press into a box shot that ends the lift phase 0.25 s later. It also hides the
// laser sight while the pointers are disabled or the lift point is near its centre.
class GunControl : public Behaviour {
public:
    bool canshoot = true;
    bool triggerPressed = false; // command: fire as soon as the gun is ready
    bool disablePointers = false;
    bool overrideNoOneCanSee = false;
    bool faceMouse = false;
    bool useMouse = false;
    float liftPosDist = 0;
    // Found at creation.
    Ref<GameObject> player;
    Ref<GameObject> grabBox;
    // Scene references.
    Ref<Transform> liftPos;
    Ref<Transform> centerObject;
    Ref<Transform> shootTrail;
    Ref<Transform> lookTarget; // the muzzle
    Ref<Transform> cube;       // a point in front of the muzzle
    Ref<GameObject> bulletMain;
    Ref<platform::ParticleSystem> bullet;
    Ref<platform::ParticleSystem> flash;
    Ref<platform::ParticleEmitter> smoke;
    std::string shootSound; // a clip
    Ref<platform::Animator> animator;
    Ref<GameObject> laser;

    void pressTrigger() { triggerPressed = true; }

    void OnCreated() override;
    void OnUpdate() override;
    Routine Shoot();
    Routine ShootBox();

    // The velocity change of a bullet.
    static constexpr float kBulletSpeed = 350;

private:
    void SetEmission(bool on);
    GrabPickups& grab() const;
};
