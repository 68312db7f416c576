/*
 * Turns touching a deadly object into a death, with flags on each instance choosing fire, spikes,
 * the boss's arm or a falling object. A hero death first checks a lock on lifeControl, then raises
 * a request there and adds a count on GUIDeaths. The dog's death is counted separately, through
 * its own latch. While the respawn blackout flag is up, the update puts flames, animation flags
 * and boss colliders back.
 */
#include "hero/deathByFire.h"

#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"

// After the life controller in the frame, so its blackout frames are the ones the first boss's fight
// controller sees: the fight's reset, later still, switches the weapon colliders off after this one
// switched them on.
PLATFORM_REGISTER(deathByFire, platform::Behaviour,
                  FIELDS(fire, spikeDown, spikeSide, bossOneArm, fallingObject, impaleAnim01, impaleAnim02,
                         innerCore, outerCore, tuvoInnerCore, tuvoOuterCore, playeranim, player, GuiDeath,
                         hammerCollider, armCollider, shockwave01, shockwave02, tuvoCanDie),
                  ORDER(1))

namespace {
void Emit(const Ref<GameObject>& emitter, bool on) {
    emitter->Need<platform::ParticleEmitter>().emit = on;
}
} // namespace

void deathByFire::OnStart() {
    tuvoInnerCore = GameObject::Find("InnerCoreTuvo");
    tuvoOuterCore = GameObject::Find("OuterCoreTuvo");
    player = GameObject::Find("Player");
    GuiDeath = GameObject::Find("GUIDeaths");
    // These four are looked up by every instance but used only with bossOneArm, so other instances
    // do not depend on the boss being in the scene.
    hammerCollider = GameObject::Find("bossHammerCollider");
    armCollider = GameObject::Find("bossFistCollider");
    shockwave01 = GameObject::Find("shockwave");
    shockwave02 = GameObject::Find("shockwaveArm");
    Emit(innerCore, false);
    Emit(outerCore, false);
    Emit(tuvoInnerCore, false);
    Emit(tuvoOuterCore, false);
}

void deathByFire::OnUpdate() {
    if (!reset_.noOneCanSee()) return;
    // Lets the dog's death be counted again in the next life.
    tuvoCanDie = true;
    Emit(innerCore, false);
    Emit(outerCore, false);
    Emit(tuvoInnerCore, false);
    Emit(tuvoOuterCore, false);
    playeranim->SetBool("OnFire", false);
    playeranim->SetBool("SpikeSide", false);
    playeranim->SetBool("SpikeDownOne", false);
    playeranim->SetBool("SpikeDownTwo", false);
    // Undoes what the boss-arm death switches off in OnTriggerBegin; other instances leave the
    // boss alone.
    if (bossOneArm) {
        shockwave01->SetActive(true);
        shockwave02->SetActive(true);
        hammerCollider->Need<platform::BoxCollider>().SetEnabled(true);
        armCollider->Need<platform::BoxCollider>().SetEnabled(true);
    }
}

void deathByFire::CountTuvoOnce() {
    // The dog may enter more than once, and an instance may have both fire and bossOneArm set, yet
    // only the first call after a blackout counts.
    if (!tuvoCanDie) return;
    tuvoCanDie = false;
    GuiDeath->Need<GUIDeaths>().Count(DeathCause::Tuvo);
}

void deathByFire::HeroCatchesFire() {
    // The callers must have checked canDieFallFire; it is not tested here.
    platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Fire", transform().position());
    playeranim->SetBool("OnFire", true);
    Emit(innerCore, true);
    Emit(outerCore, true);
    player->Need<lifeControl>().dieFallFire = true;
    GuiDeath->Need<GUIDeaths>().Count(DeathCause::Fire);
}

void deathByFire::OnTriggerBegin(platform::Collider& other) {
    const bool body = other.CompareTag("Player");
    const bool probe = other.CompareTag("raycastDetector");
    // Requested before any lock is tested, so the bag is told to empty even when the hero cannot
    // die at this moment.
    if (body || probe) player->Need<pickupTuvo>().forceBagEmpty = true;
    // The name still identifies the dog when control is handed to it and the "Player" tag is
    // swapped. A dog carrying that tag also runs on into the hero's part below.
    if (other.gameObject().name == "TUVO") {
        if (bossOneArm) {
            player->Need<lifeControl>().dieFall = true;
            CountTuvoOnce();
        }
        if (fire) {
            CountTuvoOnce();
            player->Need<lifeControl>().dieFall = true;
            Emit(tuvoInnerCore, true);
            Emit(tuvoOuterCore, true);
            platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Fire",
                                                     player->transform().position());
        }
    }
    if (!body && !probe) return;
    // The locks turn false only when the life controller takes the request, on its next frame.
    lifeControl& life = player->Need<lifeControl>();
    if (body && life.canDieFallFire && fire) HeroCatchesFire();
    // The body collider dies by fire only; the boss's arm and the spikes need the collider tagged
    // "raycastDetector".
    if (!probe) return;
    if (life.canDieFallFire && fire) HeroCatchesFire();
    if (life.canDieFallFire && bossOneArm) {
        platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Impaled", transform().position());
        playeranim->SetBool("OnFire", true);
        // With waves and colliders off, the boss cannot strike the dying hero again; OnUpdate
        // switches them back on during the blackout.
        shockwave01->SetActive(false);
        shockwave02->SetActive(false);
        hammerCollider->Need<platform::BoxCollider>().SetEnabled(false);
        armCollider->Need<platform::BoxCollider>().SetEnabled(false);
        // Being crushed shares the lock, the animation flag and the request of a fire death; the
        // cause passed to Count keeps the two apart in the tally.
        life.dieFallFire = true;
        GuiDeath->Need<GUIDeaths>().Count(DeathCause::Squash);
    }
    if (life.canDieFallImpale && spikeDown) {
        platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Impaled", transform().position());
        // The two switches are independent: with neither set the hero still dies, but no downward
        // spike flag is raised.
        if (impaleAnim02) playeranim->SetBool("SpikeDownTwo", true);
        if (impaleAnim01) playeranim->SetBool("SpikeDownOne", true);
        life.dieFallImpale = true;
        GuiDeath->Need<GUIDeaths>().Count(DeathCause::Impale);
    }
    if (life.canDieFallImpale && spikeSide) {
        platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Impaled", transform().position());
        GuiDeath->Need<GUIDeaths>().Count(DeathCause::Impale);
        playeranim->SetBool("SpikeSide", true);
        life.dieFallImpale = true;
    }
}

void deathByFire::OnContactBegin(const platform::Contact& contact) {
    // Solid contacts kill only through a falling object; the other hazards work through the
    // trigger.
    if (!contact.gameObject().CompareTag("Player") || !fallingObject) return;
    lifeControl& life = player->Need<lifeControl>();
    if (!life.canDieFallFire || !life.canSquish) return;
    // The fall speed it hit with: after the step that made the contact the solver has already stopped it.
    if (gameObject().Need<platform::Rigidbody>().preSolveVelocity().y >= -2) return;
    // Reached only when falling faster than 2: -3 gets here, -1.5 does not. The lock is cleared at
    // once because canDieFallFire stays true until the life controller's next frame, and a second
    // contact before then would count the squash again.
    life.canSquish = false;
    GuiDeath->Need<GUIDeaths>().Count(DeathCause::Squash);
    playeranim->SetBool("OnFire", true);
    life.dieFallFire = true;
}
