/*
 * Fires the hero's gun on command and, during a levitation, ends the lift instead. Each update
 * settles the laser and the aim, then either starts ShootBox or turns a waiting triggerPressed
 * into one Shoot. Both routines spread their work over time, with canshoot as the gate between
 * shots. The gun reads isRaycastLifting and useMouse from GrabPickups on grabBox, so that object
 * has to exist.
 */
#include "hero/GunControl.h"

#include "hero/GrabPickups.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleSystem.h"

PLATFORM_REGISTER(GunControl, platform::Behaviour,
                  FIELDS(canshoot, triggerPressed, disablePointers, overrideNoOneCanSee, faceMouse, useMouse,
                         liftPosDist, player, grabBox, liftPos, centerObject, shootTrail, lookTarget, cube,
                         bulletMain, bullet, flash, smoke, shootSound, animator, laser),
                  ROUTINES(Shoot, ShootBox), METHODS(pressTrigger))

GrabPickups& GunControl::grab() const {
    return grabBox->Need<GrabPickups>();
}

void GunControl::SetEmission(bool on) {
    if (bullet) bullet->emissionEnabled = on;
    if (flash) flash->emissionEnabled = on;
    if (smoke) smoke->emit = on;
}

void GunControl::OnCreated() {
    player = GameObject::FindWithTag("Player");
    grabBox = GameObject::Find("grabBox");
    canshoot = true;
    SetEmission(false);
}

void GunControl::OnUpdate() {
    // 1. The world reset.
    if (player->Need<lifeControl>().noOneCanSee && !overrideNoOneCanSee) disablePointers = false;
    // 2, 3. The laser is hidden here; the hero's late pass decides whether it shows.
    if (disablePointers && laser) laser->SetActive(false);
    liftPosDist = Vector3::Distance(liftPos->position(), centerObject->position());
    // A lift point 8 from the centre hides the laser; at 12 this line leaves it as it is.
    if (liftPosDist < 10 && laser) laser->SetActive(false);
    // 4.
    useMouse = grab().useMouse;
    if (!useMouse && shootTrail) shootTrail->LookAt(liftPos->position());
    // 5.
    const playerStopper& stopper = player->Need<playerStopper>();
    // Leaving here keeps triggerPressed set, so a command given while input is locked is still
    // waiting when the lock ends.
    if (stopper.disableInput || useMouse) return;
    // 6. During a lift the trigger shoots the lifted object away instead.
    if (grab().isRaycastLifting) {
        // The gun is kept ready through the lift, and a waiting triggerPressed is not used up.
        canshoot = true;
        if (platform::TouchControls::GetButtonDown("Trigger")) StartRoutine("ShootBox");
        return;
    }
    // 7. A command waits until the gun is ready.
    if (animator->currentStateName(1) != "ShootMasked" && triggerPressed && canshoot &&
        !stopper.disableShoot) {
        StartRoutine("Shoot");
        // Both flags are cleared in the frame that starts the shot, so one command cannot start a
        // second.
        canshoot = false;
        triggerPressed = false;
    }
}

Routine GunControl::Shoot() {
    platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_Gun", transform().position());
    // A muzzle on its aim point gives no direction: the bullet gets no push.
    const Vector3 direction = cube->position() - lookTarget->position();
    Ref<GameObject> shot;
    // If a lift has begun, no bullet is made but the sounds and effects still play; shot then
    // stays null, hence the test before Destroy.
    if (!grab().isRaycastLifting) {
        shot = platform::Instantiate(*bulletMain, lookTarget->position(), lookTarget->rotation());
        if (!useMouse)
            shot->Need<platform::Rigidbody>().AddForce(direction.normalized() * kBulletSpeed,
                                                       platform::ForceMode::VelocityChange);
    }
    if (auto* source = gameObject().GetComponent<platform::AudioSource>(); source && !shootSound.empty())
        source->PlayOneShot(shootSound, 2);
    animator->SetBool("Shoot", true);
    canshoot = false;
    SetEmission(true);
    // Counted from the start, the waits end the flash at 0.1 s, remove the bullet at 0.25 s and
    // ready the gun at 0.7 s.
    co_await WaitSeconds(0.1f);
    SetEmission(false);
    animator->SetBool("Shoot", false);
    co_await WaitSeconds(0.15f);
    if (shot) platform::Destroy(shot);
    co_await WaitSeconds(0.45f);
    canshoot = true;
    // canshoot is already true, so a new shot may start while this routine is still waiting.
    co_await WaitSeconds(1.5f);
}

Routine GunControl::ShootBox() {
    // Until the quarter second is over, isRaycastLifting stays set and the stick keeps moving the
    // lift point on the arc.
    co_await WaitSeconds(0.25f);
    grab().isRaycastLifting = false;
}
