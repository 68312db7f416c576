#include "world/BuoyantLift.h"

#include <algorithm>
#include <cmath>

#include "hero/PlayerMove.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(BuoyantLift, platform::Behaviour,
                  FIELDS(ForceFac, Target, Speed, Mover, RGB, ShootForce, ProjectileOn, UseMass))

void BuoyantLift::OnStart() {
    RGB = gameObject().GetComponent<platform::Rigidbody>();
}

void BuoyantLift::OnUpdate() {
    if (Mover->shooting && !ProjectileOn) {
        const Vector3 push = (transform().position() - Mover->transform().position()) * (0.1f * ShootForce);
        RGB->AddForce(push, UseMass ? platform::ForceMode::Impulse : platform::ForceMode::VelocityChange);
        RGB->constraints = 56;
        ProjectileOn = true;
        return;
    }
    if (ProjectileOn) return;
    const Vector3 at = transform().position();
    const Vector3 target = Target->position();
    transform().SetPosition(Vector3::Lerp(at, Vector3(target.x, target.y, at.z), Time::deltaTime() * Speed));
    const float y = transform().position().y;
    if (y < target.y) {
        const float a = ForceFac * std::fabs(y - target.y) / RGB->mass;
        Debug::Info(std::to_string(a), this);
        RGB->AddForce(Vector3(0, std::min(a, 40.f), 0), platform::ForceMode::Acceleration);
    }
}
