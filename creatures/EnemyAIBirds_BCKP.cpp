/*
 * Runs a simpler crow whose touch starts a timed grab: the hero drops what he holds, is lifted for
 * a second and let go. A shot changes sounds here and leaves the grab running, so the blackout
 * reset is what stops the routine and clears the state it leaves behind.
 */
#include "creatures/EnemyAIBirds_BCKP.h"

#include "hero/GunControl.h"
#include "hero/Health.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/SphereCollider.h"

PLATFORM_REGISTER(EnemyAIBirds_BCKP, AttackingCrow, ROUTINES(grabPlayer), ORDER(-1))

namespace {
constexpr auto kFade = platform::StopMode::AllowFadeOut;
}

bool EnemyAIBirds_BCKP::FrameStart() {
    if (reset_.noOneCanSee()) WorldResetStep();
    return true;
}

void EnemyAIBirds_BCKP::WorldResetStep() {
    gameObject().Need<platform::BoxCollider>().SetEnabled(true);
    gameObject().Need<platform::SphereCollider>().SetEnabled(true);
    Crowrotate = false;
    Stalk = false;
    behindPlayer = false;
    flyUp = false;
    birdInChaseMode = false;
    // Holds just until BeforeSteering runs, which raises it again.
    chase = false;
    canPlayGrabSound = true;
    StopRoutine("MissedPlayer");
    StopRoutine("grabPlayer");
    // The grab may have been stopped between raising this flag and lowering it, so it is lowered
    // here by hand.
    player->Need<pickupTuvo>().forceDropTuvo = false;
    animator->SetBool("Reset", true);
    animator->SetBool("chase", false);
    animator->SetBool("Attack", false);
    animator->SetBool("idleAir", false);
    crowIdle.Stop(kFade);
    crowAttack.Stop(kFade);
    deathCrow.Stop(kFade);
    playerAnim->SetBool("CaughtBird", false);
    ShowAndFreeTheHero();
}

// flyUp stays as it is, and Carrying() tests nothing else.
void EnemyAIBirds_BCKP::Shot() {
    crowDeath.Start();
    crowAttack.Stop(kFade);
    crowIdle.Stop(kFade);
}

void EnemyAIBirds_BCKP::OnContactBegin(const platform::Contact& contact) {
    if (contact.gameObject().CompareTag("Player")) StartRoutine("grabPlayer");
}

Routine EnemyAIBirds_BCKP::grabPlayer() {
    // 1.
    player->Need<pickupTuvo>().forceDropTuvo = true;
    co_await WaitSeconds(0.01);
    // 2.
    player->Need<pickupTuvo>().forceDropTuvo = false;
    gun->Need<GunControl>().disablePointers = true;
    // Each touch starts the routine, but this latch keeps the sound to one per life.
    if (canPlayGrabSound) {
        canPlayGrabSound = false;
        deathCrow.Start();
        crowAttack.Stop(kFade);
    }
    flyUp = true;
    player->Need<playerStopper>().disableShoot = true;
    co_await WaitSeconds(1);
    // 3.
    DropCaughtHero();
    co_await WaitSeconds(2);
    // 4.
    EndGrab();
}
