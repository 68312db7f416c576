/*
 * Each press launches one independent copy, placed at the spawn's pose but aimed along the line
 * from Player to shootForce, not along the spawn's own rotation.
 */
#include "hero/firstlevelShoot.h"

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(firstlevelShoot, platform::Behaviour,
                  FIELDS(bullet, shootspeed, shootForce, shootSpawn, Player))

void firstlevelShoot::OnCreated() {
    shootForce = GameObject::Find("shootForce");
    shootSpawn = GameObject::Find("shootSpawn");
    Player = GameObject::FindWithTag("Player");
}

void firstlevelShoot::OnUpdate() {
    if (!platform::Input::GetButtonDown("Shoot")) return;
    const Transform& spawn = shootSpawn->transform();
    GameObject* copy = platform::Instantiate(*bullet, spawn.position(), spawn.rotation());
    const Vector3 aim = shootForce->transform().position() - Player->transform().position();
    // Normalising removes the marker's distance, and VelocityChange ignores mass, so shootspeed is
    // directly the speed added.
    copy->Need<platform::Rigidbody>().AddForce(aim.normalized() * shootspeed,
                                               platform::ForceMode::VelocityChange);
}
