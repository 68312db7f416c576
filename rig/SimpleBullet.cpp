/*
 * Moves the bullet forward each frame and hands it to Spawner::Destroy once its age or travelled
 * distance runs out.
 */
#include "rig/SimpleBullet.h"

#include "rig/Spawner.h"

PLATFORM_REGISTER(TwinStick::SimpleBullet, platform::Behaviour, FIELDS(speed, lifeTime, dist, spawnTime, tr))

namespace TwinStick {

void SimpleBullet::OnEnabled() {
    tr = &transform();
    // Stamped on enabling because a pooled copy is switched on again for reuse.
    spawnTime = Time::time();
}

void SimpleBullet::OnUpdate() {
    Transform& t = *tr;
    const float step = speed * Time::deltaTime();
    t.SetPosition(t.position() + t.forward() * step);
    dist -= step;
    if (Time::time() > spawnTime + lifeTime || dist < 0) Spawner::Destroy(gameObject());
}

} // namespace TwinStick
