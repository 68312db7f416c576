/*
 * Eases the object toward Target in x and y each frame, keeping its own z, and pushes it up while
 * it is below. The first frame that finds Mover shooting pushes it along the line from Mover
 * instead and sets ProjectileOn, which ends both motions.
 */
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
        // Divided by the mass the body is simulated with: a scene's 0 must not make the lift NaN.
        const float a =
            ForceFac * std::fabs(y - target.y) / std::max(RGB->mass, platform::Rigidbody::kMinMass);
        Debug::Info(std::to_string(a), this);
        if (!std::isfinite(a)) return;
        // With ForceFac 5 and mass 1, being 2 units below gives 10; the cap of 40 takes over
        // beyond 8 units.
        RGB->AddForce(Vector3(0, std::min(a, 40.f), 0), platform::ForceMode::Acceleration);
    }
}
