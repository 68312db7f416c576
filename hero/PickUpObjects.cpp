/*
 * Moves a projectile between the hero and this object, and draws the object to the lift point once
 * the projectile has touched it. "Grab" flips the projectile's goal, the trigger handler sets
 * `pickup`, and the frame update acts on both flags.
 */
#include "hero/PickUpObjects.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(PickUpObjects, platform::Behaviour,
                  FIELDS(pullDamping, rotDamping, projectileSpeed, projectile, liftpos, pickup,
                         shootprojectile, tuvo, player))

void PickUpObjects::OnCreated() {
    tuvo = GameObject::Find("tuvo_head");
    player = GameObject::Find("Player");
}

void PickUpObjects::OnUpdate() {
    const float dt = Time::deltaTime();
    const Vector3 here = transform().position();
    if (Vector3::Distance(here, tuvo->transform().position()) < 25 && platform::Input::GetButtonDown("Grab"))
        shootprojectile = !shootprojectile;

    // The projectile flies to the object, or back to the hero.
    Transform& shot = projectile->transform();
    const Vector3 goal = shootprojectile ? here : player->transform().position();
    const Vector3 from = shot.position();
    // The step is a share of the remaining way, so the flight slows near its goal: speed 10 at
    // 0.02 s covers 20% per frame.
    shot.SetPosition(Vector3::Lerp(from, goal, Mathf::Clamp01(projectileSpeed * dt)));
    // Looking along a zero direction keeps the projectile's rotation.
    if (goal != from)
        shot.SetRotation(Quaternion::Slerp(shot.rotation(), Quaternion::LookRotation(goal - from),
                                           Mathf::Clamp01(rotDamping * dt)));

    if (pickup) {
        auto& body = gameObject().Need<platform::Rigidbody>();
        // Kinematic and without gravity, the body leaves its movement to the position set below.
        body.isKinematic = true;
        body.useGravity = false;
        gameObject().Need<platform::Collider>().isTrigger = true;
        const Vector3 lift = liftpos->transform().position();
        transform().SetPosition(Vector3::Lerp(here, lift, Mathf::Clamp01(pullDamping * dt)));
        // Once within 0.1, the huge damping makes the clamped share 1 (999 * 0.02 is far above
        // it), so the object then follows the lift point without lag.
        if (Vector3::Distance(transform().position(), lift) < 0.1f) pullDamping = 999;
    }
}

void PickUpObjects::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("ElectricityProjectile")) pickup = true;
}
