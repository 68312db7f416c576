#pragma once
#include "platform/Prelude.h"

class PlayerMove;
namespace platform {
class Rigidbody;
}

// A float that rises toward a target height until the hero's shot sends it off, after which it is a free
// body for good.
class BuoyantLift : public Behaviour {
public:
    float ForceFac = 5;
    Ref<Transform> Target;
    float Speed = 2;
    Ref<PlayerMove> Mover;
    Ref<platform::Rigidbody> RGB;
    float ShootForce = 5;
    bool ProjectileOn = false;
    bool UseMass = false;

    void OnStart() override;
    void OnUpdate() override;
};
