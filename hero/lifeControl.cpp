#include "hero/lifeControl.h"

#include "flow/SmoothCameraFollow.h"
#include "hero/Entity.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/ScreenTexture.h"

PLATFORM_REGISTER(lifeControl, platform::Behaviour,
                  FIELDS(dieFall, dieFallWolf, dieFallFire, dieFallImpale, dieFallSpikes, canDie, respawnPos,
                         respawnRot, respawnTimer, respawnTimerFire, respawnTimerImpale, fadeTimer,
                         tuvoResetDistance, noOneCanSee, blackOut, myCamera, tuvo, corvelMesh,
                         corvelHandCannon, corvelBagFull, corvelBagEmpty, playResetSound, canDieFallFire,
                         canDieFallImpale, playerNotMine, canSquish))

void lifeControl::OnStart() {
    respawnPos = transform().position();
    respawnRot = transform().rotation();
}

void lifeControl::OnUpdate() {
    pickupTuvo& bag = gameObject().Need<pickupTuvo>();
    const float now = Time::time();
    const float dt = Time::deltaTime();

    // 1. The dog drops out of the bag while a ragdoll death is pending.
    if (dieFallSpikes && bag.haveTuvo) bag.grabbed = false;

    // 2. Strictly above 0.7: the blackout begins (or goes on).
    if (Alpha() > 0.7f) {
        transform().SetRotation(respawnRot);
        noOneCanSee = true;
        if (playResetSound) {
            playResetSound = false;
            platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_reset", transform().position());
        }
    }

    // 3. Strictly below 0.7 it ends; exactly 0.7 leaves the flag as it is.
    if (Alpha() < 0.7f) {
        playResetSound = true;
        noOneCanSee = false;
    } else if (noOneCanSee) {
        RespawnStep();
    }

    // 4. The respawn time before this frame's requests are taken.
    fadeTimer = respawnTimer - 1.5f;

    // 5. Every raised request is taken; the last one sets the respawn time.
    if (dieFall) {
        dieFall = false;
        canDie = true;
        respawnTimer = now + 2;
    }
    if (dieFallFire) {
        dieFallFire = false;
        canDie = true;
        respawnTimerFire = now + 2;
        respawnTimer = now + 3;
    }
    if (dieFallImpale) {
        dieFallImpale = false;
        canDie = true;
        respawnTimerImpale = now + 2.5f;
        respawnTimer = now + 3;
    }
    if (dieFallWolf) {
        dieFallWolf = false;
        canDie = true;
        respawnTimer = now + 2;
    }

    // 6, 7. The camera holds still for the whole wait.
    if (respawnTimer < now && canDie) {
        canDie = false;
        myCamera->Need<SmoothCameraFollow>().damping = 2;
    }
    if (respawnTimer > now) myCamera->Need<SmoothCameraFollow>().damping = 0;

    // 8. Fire lock.
    playerStopper& stopper = gameObject().Need<playerStopper>();
    if (respawnTimerFire > now) {
        canDieFallFire = false;
        stopper.disableInput = stopper.disableJump = stopper.disableShoot = true;
    }
    if (respawnTimerFire < now) canDieFallFire = true;

    // 9. Impale lock.
    if (respawnTimerImpale > now) {
        canDieFallImpale = false;
        stopper.disableInput = stopper.disableJump = stopper.disableShoot = true;
        gameObject().Need<platform::Rigidbody>().drag = 99;
        playerNotMine = true;
    }
    if (respawnTimerImpale < now) {
        canDieFallImpale = true;
        playerNotMine = false;
    }

    // 10, 11. Both fades apply in order, so competing ones settle at a balance.
    if (fadeTimer < now && canDie) StepOverlay(Color::black(), dt);
    if (respawnTimer < now) StepOverlay(Color::clear(), dt);

    // 12. The dog leash.
    if (bag.haveTuvo) {
        const float d = Vector3::Distance(transform().position(), tuvo->transform().position());
        if (d > 150) StepOverlay(Color::black(), dt * d / 500);
        if (d > tuvoResetDistance) StepOverlay(Color::black(), dt * 10);
    }
}

float lifeControl::Alpha() const {
    return blackOut->Need<platform::ScreenTexture>().color.a;
}

void lifeControl::StepOverlay(const Color& to, float k) {
    Color& c = blackOut->Need<platform::ScreenTexture>().color;
    c = Color::Lerp(c, to, k);
}

void lifeControl::RespawnStep() {
    canSquish = true;
    corvelMesh->SetActive(true);
    corvelBagFull->Need<platform::SkinnedMeshRenderer>().SetEnabled(true);
    corvelBagEmpty->Need<platform::SkinnedMeshRenderer>().SetEnabled(true);
    corvelHandCannon->SetActive(true);
    dieFallSpikes = false;
    transform().SetPosition(respawnPos);
    gameObject().Need<Entity>().isCreated = false;
    playerStopper& stopper = gameObject().Need<playerStopper>();
    stopper.disableJump = stopper.disableInput = stopper.disableShoot = false;
    gameObject().Need<platform::Rigidbody>().drag = 0;
    pickupTuvo& bag = gameObject().Need<pickupTuvo>();
    if (bag.haveTuvo) bag.grabbed = true;
}
