#include "hero/lifeControl.h"

#include "flow/SmoothCameraFollow.h"
#include "hero/Entity.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

PLATFORM_REGISTER(lifeControl, platform::Behaviour,
                  FIELDS(dieFall, dieFallWolf, dieFallFire, dieFallImpale, dieFallSpikes, canDie, respawnPos,
                         respawnRot, respawnTimer, respawnTimerFire, respawnTimerImpale, fadeTimer,
                         tuvoResetDistance, noOneCanSee, blackOut, myCamera, tuvo, corvelMesh,
                         corvelHandCannon, corvelBagFull, corvelBagEmpty, playResetSound, canDieFallFire,
                         canDieFallImpale, playerNotMine, canSquish))

namespace {
template <class T> T& Need(GameObject& g) {
    T* c = g.GetComponent<T>();
    if (!c) platform::ThrowMissingReference(typeid(T).name());
    return *c;
}
} // namespace

void lifeControl::OnStart() {
    respawnPos = transform().position();
    respawnRot = transform().rotation();
}

void lifeControl::OnUpdate() {
    pickupTuvo& bag = Need<pickupTuvo>(gameObject());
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
        Need<SmoothCameraFollow>(*myCamera).damping = 2;
    }
    if (respawnTimer > now) Need<SmoothCameraFollow>(*myCamera).damping = 0;

    // 8. Fire lock.
    playerStopper& stopper = Need<playerStopper>(gameObject());
    if (respawnTimerFire > now) {
        canDieFallFire = false;
        stopper.disableInput = stopper.disableJump = stopper.disableShoot = true;
    }
    if (respawnTimerFire < now) canDieFallFire = true;

    // 9. Impale lock.
    if (respawnTimerImpale > now) {
        canDieFallImpale = false;
        stopper.disableInput = stopper.disableJump = stopper.disableShoot = true;
        Need<platform::Rigidbody>(gameObject()).drag = 99;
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
    return Need<platform::ScreenTexture>(*blackOut).color.a;
}

void lifeControl::StepOverlay(const Color& to, float k) {
    Color& c = Need<platform::ScreenTexture>(*blackOut).color;
    c = Color::Lerp(c, to, k);
}

void lifeControl::RespawnStep() {
    canSquish = true;
    corvelMesh->SetActive(true);
    Need<platform::SkinnedMeshRenderer>(*corvelBagFull).SetEnabled(true);
    Need<platform::SkinnedMeshRenderer>(*corvelBagEmpty).SetEnabled(true);
    corvelHandCannon->SetActive(true);
    dieFallSpikes = false;
    transform().SetPosition(respawnPos);
    Need<Entity>(gameObject()).isCreated = false;
    playerStopper& stopper = Need<playerStopper>(gameObject());
    stopper.disableJump = stopper.disableInput = stopper.disableShoot = false;
    Need<platform::Rigidbody>(gameObject()).drag = 0;
    pickupTuvo& bag = Need<pickupTuvo>(gameObject());
    if (bag.haveTuvo) bag.grabbed = true;
}
