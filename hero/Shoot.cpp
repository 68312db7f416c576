/*
 * A press sets two deadlines on the game clock and starts the particles; later updates compare the
 * time with both, cutting the particles past the first while the shot lasts, and hiding the force
 * volume past the second.
 */
#include "hero/Shoot.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleSystem.h"

PLATFORM_REGISTER(Shoot, platform::Behaviour,
                  FIELDS(animator, flash, smoke, bullet, particles, shooter, shoottimer, particletimer,
                         shootForce))

void Shoot::SetEmitters(bool on) {
    for (platform::ParticleSystem* system : {flash.get(), smoke.get(), bullet.get()})
        if (system) system->emissionEnabled = on;
    if (particles) particles->emit = on;
}

void Shoot::OnCreated() {
    shootForce = GameObject::Find("shootForce");
    gameObject().Need<platform::Collider>().isTrigger = true;
    shooter = false;
    SetEmitters(false);
    particletimer = 99999;
}

void Shoot::OnUpdate() {
    const float now = Time::time();
    animator->SetBool("Shoot", shooter); // last frame's value
    if (platform::Input::GetButtonDown("Shoot")) {
        shooter = true;
        // Pressed at 10.0, the shot ends at 10.3; another press at 10.2 moves the end to 10.5.
        shoottimer = now + 0.3f;
        particletimer = now + 0.1f;
        SetEmitters(true);
    }
    Transform& volume = shootForce->transform();
    if (shooter && now < shoottimer) {
        volume.SetLocalScale(Vector3(3, 4, 20));
        volume.SetLocalPosition(Vector3(0, 2, 6));
        if (now > particletimer) SetEmitters(false);
    } else if (now >= shoottimer) {
        // Idle frames come here too, keeping the volume at zero size and far away until the next
        // press.
        shooter = false;
        particletimer = 99999;
        volume.SetLocalScale(Vector3::zero());
        volume.SetLocalPosition(Vector3(999, 999, 999));
    }
}
