/*
 * Fires an automatic weapon between a start and a stop message. While firing, an update starts at
 * most one shot, which spawns a bullet and applies damage and push straight from the aiming ray's
 * current hit; the bullet is only told the hit distance. Once firing has stopped, the updates
 * switch the smoke off, and a late update turns the weapon toward the cursor.
 */
#include "rig/AutoFire2D.h"

#include "hero/PerFrameRaycast2D.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "rig/Health.h"
#include "rig/SimpleBullet.h"
#include "rig/Spawner.h"

PLATFORM_REGISTER(TwinStick::AutoFire2D, platform::Behaviour,
                  FIELDS(WeaponOBJ, CursorOBJ, LockWeapon2D, bulletPrefab, spawnPoint, frequency, coneAngle,
                         firing, damagePerSecond, forcePerSecond, muzzleFlashFront, frontSmoke, lastFireTime,
                         raycast, wait, check, waitSmoke),
                  METHODS(OnStartFire, OnStopFire))

namespace TwinStick {

namespace {
// Fire rates at or below this make no shots (their interval would be endless or negative).
constexpr float kLeastFrequency = 1e-3f;
} // namespace

void AutoFire2D::OnCreated() {
    muzzleFlashFront->SetActive(false);
    raycast = gameObject().GetComponent<PerFrameRaycast2D>();
    if (!spawnPoint) spawnPoint = &transform();
}

void AutoFire2D::OnStartFire() {
    if (Time::timeScale() == 0) return;
    firing = true;
    waitSmoke = Time::fixedTime();
    muzzleFlashFront->SetActive(true);
    // Smoke still active from an earlier burst has to be switched off first, or switching it on
    // would change nothing.
    GameObject& smoke = *frontSmoke;
    smoke.SetActive(false);
    smoke.SetActive(true);
    if (platform::AudioSource* source = gameObject().GetComponent<platform::AudioSource>()) {
        source->PlayOneShot(source->clip);
        wait = static_cast<float>(platform::AudioSystem::Get().ClipLength(source->clip).value_or(0));
    }
}

void AutoFire2D::OnStopFire() {
    firing = false;
    muzzleFlashFront->SetActive(false);
}

void AutoFire2D::OnUpdate() {
    if (firing) {
        // At the default frequency of 10, more than 0.1 s must pass between shots. Missed shots
        // are not caught up, so the rate cannot exceed the frame rate.
        if (frequency > kLeastFrequency && Time::time() > lastFireTime + 1 / frequency) Shoot();
        return;
    }
    platform::AudioSource* source = gameObject().GetComponent<platform::AudioSource>();
    if (check) wait -= Time::deltaTime();
    if (source && wait < 0 && check) {
        source->Stop();
        check = false;
    }
    // Counted from the start of firing: a burst longer than a second loses its smoke at the first
    // update after the stop, a shorter one when that second is over.
    if (Time::fixedTime() - waitSmoke > 1) {
        GameObject& smoke = *frontSmoke;
        if (smoke.activeSelf()) smoke.SetActive(false);
    }
}

void AutoFire2D::Shoot() {
    // The spread turns only the bullet; damage and push follow the ray.
    const Quaternion coneRandomRotation =
        Quaternion::Euler(Random::Range(-coneAngle, coneAngle), Random::Range(-coneAngle, coneAngle), 0);
    const Transform& from = *spawnPoint;
    GameObject* go = Spawner::Spawn(*bulletPrefab, from.position(), from.rotation() * coneRandomRotation);
    SimpleBullet* bullet = go->GetComponent<SimpleBullet>();
    lastFireTime = Time::time();

    const platform::RaycastHit hitInfo = raycast->GetHitInfo();
    if (Transform* hit = hitInfo.transform()) {
        // Per-second values are divided among the shots: 20 damage per second at 10 shots per
        // second is 2 a shot.
        if (auto* targetHealth = hit->gameObject().GetComponent<Health>())
            targetHealth->OnDamage(damagePerSecond / frequency, -from.forward());
        if (platform::Rigidbody* body = hitInfo.rigidbody)
            body->AddForceAtPosition(transform().forward() * (forcePerSecond / frequency), hitInfo.point,
                                     platform::ForceMode::Impulse);
        if (bullet) bullet->dist = hitInfo.distance;
    } else if (bullet) {
        bullet->dist = 1000;
    }
}

void AutoFire2D::OnLateUpdate() {
    if (!CursorOBJ)
        if (GameObject* cursor = GameObject::FindWithTag("Cursor")) CursorOBJ = &cursor->transform();
    Transform* weapon = WeaponOBJ.get();
    Transform* cursor = CursorOBJ.get();
    if (!weapon || !cursor || !LockWeapon2D) return;
    // Giving both points one depth leaves only x and y in the direction: from (0, 0) to a cursor
    // at (3, 4) it is (3, 4, 0).
    const Vector3 w = weapon->position(), c = cursor->position();
    weapon->SetRotation(
        Quaternion::LookRotation(Vector3(c.x, c.y, kAimDepth) - Vector3(w.x, w.y, kAimDepth)));
}

} // namespace TwinStick
