/*
 * Runs one sheep as a set of flags that OnUpdate turns into poses, sounds, physics settings and
 * animator parameters. The trigger callbacks record fire, water and shots, and OnUpdate reads the
 * flags in a fixed order, so a later step can override an earlier one within a frame. Two delayed
 * routines finish standing up and burning to death. The flags beginning with "can" are latches
 * that let a state lasting many frames start its sound or routine once. WorldResetStep clears
 * death, swimming and the cave sheep's fire for the next life.
 */
#include "creatures/sheepShenanigans.h"

#include <algorithm>

#include "creatures/wolfHit.h"
#include "hero/PickupScript.h"
#include "hero/lifeControl.h"
#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleSystem.h"

PLATFORM_REGISTER(sheepShenanigans, platform::Behaviour,
                  FIELDS(animator, sheepRoot, innerCore, outerCore, smoke, caveSheep, lightOne, lightTwo,
                         lightSource, fireSheep, fireCollider, isFishSheep, inwaterCollider, splash,
                         isWolfSheep, wolfCollider, springBack, onFire, inWater, sheepImpaled, turnRight,
                         player, sheepDead, isSwimming, standUp, canStandUp, canOnFireDie, canStopFireSound,
                         canPlaySwim, canStopSwim, canPlayLevitateSound, canPlayLevitateStopSound,
                         canPlayEatFish, sheepRot, sheepRootPos),
                  ROUTINES(sheepStandupSequence, fireDieSequence))

namespace {

constexpr auto kFade = platform::StopMode::AllowFadeOut;
const Vector3 kDeadPose(0.317f, -0.68f, -0.006f);
const Vector3 kSwimPose(-0.008f, 0.1f, 0);
const Vector3 kShotInWaterPose(-0.008f, 0.06f, 0);
const Vector3 kEatenPose(0, 0.0733f, 0);
constexpr float kLitIntensity = 8;
constexpr float kDryMass = 2, kStandingMass = 50;

// The part of the remaining distance to cover this frame. With k = 4 a frame of 0.02 s gives 0.08;
// from 0.25 s on the cap gives 1 and the value lands on its target instead of passing it.
float Share(float k) {
    return std::min(1.f, k * Time::deltaTime());
}

// Works in local space, so the offset holds while the sheep itself moves.
void EaseLocal(GameObject& o, const Vector3& target, float k) {
    Transform& t = o.transform();
    const Vector3 old = t.localPosition();
    t.SetLocalPosition(old + (target - old) * Share(k));
}

void EaseRotation(Transform& t, const Quaternion& target, float k) {
    t.SetRotation(Quaternion::Lerp(t.rotation(), target, Share(k)));
}

void EaseLight(const Ref<GameObject>& light, float target, float k) {
    auto& l = light->Need<platform::Light>();
    l.intensity += (target - l.intensity) * Share(k);
}

} // namespace

platform::Rigidbody& sheepShenanigans::body() {
    return gameObject().Need<platform::Rigidbody>();
}

// The held state lives in PickupScript and is read on each call, so there is no second copy to
// fall out of step.
bool sheepShenanigans::levitated() {
    return gameObject().Need<PickupScript>().pickedup;
}

// Called at creation and in each update whatever the kind of sheep, so the three emitters must be
// set even where fireSheep is false.
void sheepShenanigans::SetFireEmission(bool on) {
    for (const Ref<GameObject>* e : {&innerCore, &outerCore, &smoke})
        (*e)->Need<platform::ParticleEmitter>().emit = on;
}

// The latches are left as they are, so the next change of state can start sounds again.
void sheepShenanigans::StopSounds() {
    for (platform::EventInstance* s :
         {&SheepOnFireDead, &SheepBaa, &SheepStopBaa, &SheepLevitate, &SheepOnFire, &SheepOffFire,
          &SheepSwimStart, &SheepSwimStop, &SheepEatenFish})
        s->Stop(kFade);
}

void sheepShenanigans::OnCreated() {
    // The rest rotation and the body's rest offset are taken before an update can ease them;
    // standing up and leaving the swim pose lead back to these.
    sheepRot = transform().rotation();
    sheepRootPos = sheepRoot->transform().localPosition();

    auto& audio = platform::AudioSystem::Get();
    SheepBaa = audio.CreateInstance("event:/Environment/ENV_Sheep_Baa", this);
    SheepStopBaa = audio.CreateInstance("event:/Environment/ENV_Sheep_Stop_Baa", this);
    SheepLevitate = audio.CreateInstance("event:/Environment/ENV_Sheep_Levitate", this);
    SheepOnFire = audio.CreateInstance("event:/Environment/ENV_Sheep_On_Fire_Start", this);
    SheepOffFire = audio.CreateInstance("event:/Environment/ENV_Sheep_On_Fire_Stop", this);
    SheepSwimStart = audio.CreateInstance("event:/Environment/ENV_Sheep_Swim_Start", this);
    SheepSwimStop = audio.CreateInstance("event:/Environment/ENV_Sheep_On_Fire_Stop", this);
    SheepEatenFish = audio.CreateInstance("event:/Environment/ENV_Fish_Attack_Sheep", this);
    SheepOnFireDead = audio.CreateInstance("event:/Environment/ENV_Dead_Sheep_On_Fire_Start", this);
    player = GameObject::Find("Player");
    reset_.Find();

    SetFireEmission(false);
    if (isFishSheep) splash->Need<platform::ParticleSystem>().emissionEnabled = false;
    SheepBaa.Start();
}

void sheepShenanigans::OnUpdate() {
    // 1. The sounds follow the sheep.
    const Vector3 here = transform().position();
    // Idle instances are moved too, so a sound started further down in this update begins at the
    // sheep.
    for (platform::EventInstance* s : {&SheepBaa, &SheepStopBaa, &SheepLevitate, &SheepOnFire, &SheepOffFire,
                                       &SheepSwimStart, &SheepSwimStop, &SheepEatenFish, &SheepOnFireDead})
        s->Set3DPosition(here);

    // Read once, so the stand-up, sound, pose and collider steps agree within the frame.
    const bool eaten = animator->IsInState(0, "EatenByPiranhas");

    // 2. Standing up again after a levitation.
    if (springBack) {
        // Rest means released, alive, not swimming, not burning and not being eaten. The latch
        // starts the 2 s wait once; a break in the rest cancels the wait and rearms the latch.
        if (!levitated() && !sheepDead && !isSwimming && !onFire && !eaten) {
            if (canStandUp) {
                canStandUp = false;
                StartRoutine("sheepStandupSequence");
            }
        } else {
            // A stand-up still waiting from an earlier rest would stand the sheep up early after the
            // next release.
            StopRoutine("sheepStandupSequence");
            animator->SetBool("Idle", false);
            standUp = false;
            canStandUp = true;
            body().mass = kDryMass;
        }
        // Repeated each frame because the ease needs many of them to reach sheepRot; standUp stays
        // set until the rest is broken.
        if (standUp) {
            animator->SetBool("Idle", true);
            EaseRotation(transform(), sheepRot, 6);
            body().constraints = platform::Freeze::PositionZ;
            body().mass = kStandingMass;
        }
    }

    // 3. A fire sheep ignites what it touches while it burns on the ground.
    if (fireSheep) fireCollider->Need<platform::CapsuleCollider>().SetEnabled(onFire && !levitated());

    // 4. The eaten sound.
    if (eaten && canPlayEatFish) {
        canPlayEatFish = false;
        SheepEatenFish.Start();
        SheepSwimStart.Stop(kFade);
    }
    if (!eaten && !canPlayEatFish) {
        canPlayEatFish = true;
        SheepEatenFish.Stop(kFade);
    }

    // 5. The body's offset: the swim pose takes the place of the way back to rest.
    if (sheepDead) {
        SheepSwimStart.Stop(kFade);
        EaseLocal(*sheepRoot, kDeadPose, 4);
    }
    // A dead sheep that is swimming receives both eases, so it settles about midway between the
    // two poses.
    if (isSwimming)
        EaseLocal(*sheepRoot, kSwimPose, 4);
    else if (!sheepDead)
        EaseLocal(*sheepRoot, sheepRootPos, 4);

    // 6. Shot.
    if (animator->IsInState(0, "DieShot")) {
        sheepDead = true;
        // Step 5 has already run, so this ends the swim pose from the next frame on.
        isSwimming = false;
        sheepRoot->transform().SetLocalPosition(kDeadPose);
        SheepLevitate.Stop(kFade);
        SheepOnFire.Stop(kFade);
        SheepBaa.Stop(kFade);
        if (inWater) EaseLocal(*sheepRoot, kShotInWaterPose, 4);
    }

    // 7. Being eaten by the fish.
    if (eaten) {
        EaseLocal(*sheepRoot, kEatenPose, 4);
        isSwimming = false;
        // The capsule stays off after the meal until WorldResetStep turns it on again.
        gameObject().Need<platform::CapsuleCollider>().SetEnabled(false);
        body().constraints = platform::Freeze::All;
    }

    // 8. The fish sheep's colliders.
    if (isFishSheep) {
        // This collider follows the eaten state both ways, while the splash, once on, runs until
        // the world reset.
        inwaterCollider->Need<platform::CapsuleCollider>().SetEnabled(eaten);
        if (eaten) splash->Need<platform::ParticleSystem>().emissionEnabled = true;
    }

    // 9. Levitation.
    const bool held = levitated();
    if (held) isSwimming = false;
    animator->SetBool("Levitate", held);
    // After the first lift the two latches are opposites, so each lift and each release is handled
    // once. alive() gates the new sounds but not the stops: a dead sheep's sounds still fade.
    if (held && canPlayLevitateSound) {
        canPlayLevitateSound = false;
        canPlayLevitateStopSound = true;
        SheepBaa.Stop(kFade);
        if (alive()) {
            SheepLevitate.Start();
            SheepStopBaa.Start();
        }
        // A lift rearms the swim sound for the next entry into water; canStopSwim, set at the last
        // entry, ends the one already started.
        canPlaySwim = true;
        if (canStopSwim) {
            canStopSwim = false;
            SheepSwimStart.Stop(kFade);
            if (alive()) SheepSwimStop.Start();
        }
    }
    if (!held && canPlayLevitateStopSound) {
        canPlayLevitateSound = true;
        canPlayLevitateStopSound = false;
        SheepLevitate.Stop(kFade);
        if (alive()) SheepBaa.Start();
    }

    // 10. Impaled.
    if (sheepImpaled) {
        sheepDead = true;
        animator->SetBool("SpikesDie", true);
    }

    // 11, 12. The world reset.
    const bool blackout = reset_.noOneCanSee();
    if (blackout) WorldResetStep();
    animator->SetBool("Reset", blackout);

    // 13. Bitten by the ledge wolf: the achievement is asked for in every frame the bite holds. Only the
    // wolf-sheep has a bite volume to read.
    if (isWolfSheep && wolfCollider->Need<wolfHit>().killSheep) {
        animator->SetBool("DieWolf", true);
        const std::string id = Zorvik::AchievementIds::Of("ACH_SHEEP_REMEMBER");
        if (!id.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(id);
    } else {
        animator->SetBool("DieWolf", false);
    }

    // 14. Turning round in the water.
    if (turnRight) {
        // Frozen rotation keeps contacts from spinning the body while the ease below turns it to
        // 180 degrees about y.
        body().constraints = platform::Freeze::Rotation | platform::Freeze::PositionZ;
        EaseRotation(transform(), Quaternion::Euler(0, 180, 0), 4);
    }

    // 15. Fire.
    if (onFire) {
        // WorldResetStep rearms this latch; the water that cancels the countdown does not.
        if (canOnFireDie) {
            canOnFireDie = false;
            StartRoutine("fireDieSequence");
        }
        SetFireEmission(true);
        if (caveSheep)
            for (const Ref<GameObject>* l : {&lightOne, &lightTwo, &lightSource})
                EaseLight(*l, kLitIntensity, 5);
    } else {
        // The lights ease up toward kLitIntensity but go dark at once.
        SetFireEmission(false);
        if (caveSheep)
            for (const Ref<GameObject>* l : {&lightOne, &lightTwo, &lightSource})
                (*l)->Need<platform::Light>().intensity = 0;
    }
}

void sheepShenanigans::WorldResetStep() {
    gameObject().tag = "Pickup";
    if (fireSheep) SetFireEmission(false);
    if (isFishSheep) splash->Need<platform::ParticleSystem>().emissionEnabled = false;
    animator->SetBool("SpikesDie", false);
    // Cleared together with sheepDead, because step 10 would otherwise mark the sheep dead again
    // in the next frame.
    sheepImpaled = false;
    sheepDead = false;
    animator->SetBool("FireDie", false);
    canOnFireDie = true;
    gameObject().Need<platform::CapsuleCollider>().SetEnabled(true);
    if (isFishSheep) inwaterCollider->Need<platform::CapsuleCollider>().SetEnabled(false);
    animator->SetBool("Swim", false);
    SheepSwimStart.Stop(kFade);
    isSwimming = false;
    // canStopFireSound is set when a living sheep catches fire. Clearing it here plays the change
    // of sound once, though this step repeats through the blackout.
    if (caveSheep && canStopFireSound) {
        onFire = false;
        canStopFireSound = false;
        SheepOffFire.Start();
        SheepOnFire.Stop(kFade);
    }
    animator->SetBool("DieShot", false);
}

void sheepShenanigans::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("firePit")) {
        // onFire still holds its old value here, so touching another pit while burning starts no
        // further sound.
        if (!onFire) {
            if (sheepDead) {
                SheepOnFireDead.Start();
            } else {
                canStopFireSound = true;
                SheepOnFire.Start();
            }
        }
        SheepLevitate.Stop(kFade);
        onFire = true;
        animator->SetBool("Fire", true);
    }
    if (other.CompareTag("Water")) {
        isSwimming = true;
        // Reaching water within the 4 s wait of fireDieSequence cancels the death by fire.
        StopRoutine("fireDieSequence");
        animator->SetBool("FireDie", false);
        canStopSwim = true;
        // canPlaySwim stays false until the next lift, so bobbing in and out of the water does not
        // restart the sound.
        if (canPlaySwim && alive()) {
            canPlaySwim = false;
            SheepSwimStart.Start();
            SheepOffFire.Start();
            SheepOnFire.Stop(kFade);
        }
        animator->SetBool("Swim", true);
        animator->SetBool("Fire", false);
    }
    if (other.CompareTag("Gun")) {
        // sheepDead is not set here: OnUpdate sets it once the animator has entered the DieShot
        // state.
        animator->SetBool("DieShot", true);
        SheepBaa.Stop(kFade);
        SheepStopBaa.Start();
    }
    if (other.gameObject().name == "wolfHit") {
        SheepStopBaa.Start();
        SheepBaa.Stop(kFade);
        SheepLevitate.Stop(kFade);
    }
}

void sheepShenanigans::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("Water")) return;
    inWater = true;
    turnRight = true;
    // Water puts the fire out here, not on entry. Testing onFire makes the two sounds change over
    // once per fire, however long the sheep stays in.
    if (onFire) {
        onFire = false;
        SheepOnFire.Stop(kFade);
        SheepOffFire.Start();
    }
}

// isSwimming is left alone here; a lift, a shot, being eaten or the world reset clears it.
void sheepShenanigans::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("Water")) return;
    inWater = false;
    body().constraints = platform::Freeze::PositionZ;
    turnRight = false;
    animator->SetBool("Swim", false);
}

Routine sheepShenanigans::sheepStandupSequence() {
    // OnUpdate stops this routine if the sheep is disturbed during the wait, so standUp follows an
    // unbroken rest.
    co_await WaitSeconds(2);
    standUp = true;
}

Routine sheepShenanigans::fireDieSequence() {
    // Burning alone does not make the sheep dead: sheepDead stays as it was during the wait, and
    // then changes together with the animation.
    co_await WaitSeconds(4);
    animator->SetBool("FireDie", true);
    sheepDead = true;
}
