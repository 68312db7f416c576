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
    // The dog drops out of the bag while a ragdoll death is pending.
    if (dieFallSpikes && bag.haveTuvo) bag.grabbed = false;
    RunBlackout();
    TakeDeathRequests(now);
    HoldCameraWhileDeathWaits(now);
    playerStopper& stopper = gameObject().Need<playerStopper>();
    LockForFire(stopper, now);
    LockForImpale(stopper, now);
    FadeForDeath(now, dt);
    if (bag.haveTuvo) DimAwayFromDog(dt);
}

// The blackout begins (or goes on) strictly above 0.7 and ends strictly below; exactly 0.7 leaves the
// flag as it is. Every blackout frame puts the hero back.
void lifeControl::RunBlackout() {
    if (Alpha() > 0.7f) {
        transform().SetRotation(respawnRot);
        noOneCanSee = true;
        if (playResetSound) {
            playResetSound = false;
            platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_reset", transform().position());
        }
    }
    if (Alpha() < 0.7f) {
        playResetSound = true;
        noOneCanSee = false;
    } else if (noOneCanSee) {
        RespawnStep();
    }
}

// Every raised request is taken; the last one sets the respawn time. The fade starts from the respawn
// time before this frame's requests.
void lifeControl::TakeDeathRequests(float now) {
    fadeTimer = respawnTimer - 1.5f;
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
}

// The camera holds still for the whole wait and follows again once the respawn time has passed.
void lifeControl::HoldCameraWhileDeathWaits(float now) {
    if (respawnTimer < now && canDie) {
        canDie = false;
        myCamera->Need<SmoothCameraFollow>().damping = 2;
    }
    if (respawnTimer > now) myCamera->Need<SmoothCameraFollow>().damping = 0;
}

// A burning hero can neither move, jump nor shoot, nor burn again, until his fire time is over.
void lifeControl::LockForFire(playerStopper& stopper, float now) {
    if (respawnTimerFire > now) {
        canDieFallFire = false;
        stopper.disableInput = stopper.disableJump = stopper.disableShoot = true;
    }
    if (respawnTimerFire < now) canDieFallFire = true;
}

// An impaled hero is locked and held in place until his impale time is over; `playerNotMine` marks it.
void lifeControl::LockForImpale(playerStopper& stopper, float now) {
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
}

// To black once a pending death's fade time has come, back to clear after the respawn time. Both apply
// in order, so competing fades settle at a balance.
void lifeControl::FadeForDeath(float now, float dt) {
    if (fadeTimer < now && canDie) StepOverlay(Color::black(), dt);
    if (respawnTimer < now) StepOverlay(Color::clear(), dt);
}

// The dog leash: far from the dog the screen darkens, past the reset distance fast.
void lifeControl::DimAwayFromDog(float dt) {
    const float d = Vector3::Distance(transform().position(), tuvo->transform().position());
    if (d > 150) StepOverlay(Color::black(), dt * d / 500);
    if (d > tuvoResetDistance) StepOverlay(Color::black(), dt * 10);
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
