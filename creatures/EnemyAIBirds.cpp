/*
 * Adds the grab, the reaction to a bullet and the respawn reset to the shared crow behaviour.
 * Touching the hero starts a timed routine that locks his shooting, makes him drop what he holds,
 * lifts him and lets him go. A bullet may stop that routine at one of its waits, and the locks
 * already set are then undone separately. canGrabPlayer and shotBird connect these paths, and the
 * blackout reset restores both for the next life.
 */
#include "creatures/EnemyAIBirds.h"

#include "flow/SmoothCameraFollow.h"
#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/GunControl.h"
#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/SphereCollider.h"

PLATFORM_REGISTER(EnemyAIBirds, AttackingCrow,
                  FIELDS(GuiDeath, canGrabPlayer, shotBird, stayDead, goneForever, noScopeHot),
                  ROUTINES(grabPlayer), ORDER(-1))

namespace {
constexpr auto kFade = platform::StopMode::AllowFadeOut;

// A role whose id comes back empty is skipped, so callers need no check of their own.
void Unlock(const char* role) {
    const std::string id = Zorvik::AchievementIds::Of(role);
    if (!id.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(id);
}
} // namespace

void EnemyAIBirds::OnStart() {
    GuiDeath = GameObject::Find("GUIDeaths");
    AttackingCrow::OnStart();
}

// The distance is signed along x: a hero at 151 is past a crow at 100, while one at 150 or further
// left is not. The result is false just when the crow has been switched off.
bool EnemyAIBirds::FrameStart() {
    // 1. Gone for good once the hero respawns well past it.
    if (stayDead && player && player->transform().position().x - transform().position().x > 50 &&
        reset_.noOneCanSee())
        goneForever = true;
    if (goneForever) {
        gameObject().SetActive(false);
        return false;
    }
    // 2.
    if (reset_.noOneCanSee()) WorldResetStep();
    return true;
}

void EnemyAIBirds::WorldResetStep() {
    shotBird = false;
    animator->SetBool("Reset", true);
    animator->SetBool("chase", false);
    // Stopped before the chase flags are cleared, so that a wait left over from the last life
    // cannot resume in the new one.
    StopRoutine("MissedPlayer");
    behindPlayer = false;
    birdInChaseMode = false;
    chase = true;
    Crowrotate = false;
    Stalk = false;
    crowIdle.Start();
    canGrabPlayer = true;
    crowAttack.Stop(kFade);
    deathCrow.Stop(kFade);
    playerAnim->SetBool("CaughtBird", false);
    canPlayAttackSound = true;
    canPlayGrabSound = true;
    ShowAndFreeTheHero();
}

// Works as a latch: a jump while the crow is still ahead sets noScopeHot, being passed in the air
// keeps it, and landing clears it. A jump begun after the crow has passed leaves it false.
void EnemyAIBirds::AfterDamage() {
    // Whether the hero took off before the crow passed him, and has not landed since.
    const bool grounded = player->Need<PlayerMove>().grounded;
    if (!grounded && !behindPlayer) noScopeHot = true;
    if (grounded) noScopeHot = false;
}

void EnemyAIBirds::Shot() {
    // Read before the routine is stopped, since afterwards a grab cut short could not be told from
    // none.
    const bool grabWasRunning = grab_ && IsRunning(grab_);
    StopRoutine("grabPlayer");
    crowDeath.Start();
    crowAttack.Stop(kFade);
    crowIdle.Stop(kFade);
    // Makes Carrying() false and lets a grab that starts later end at its first line.
    shotBird = true;
    if (grabWasRunning) ReleaseHeldHero();
    // One shot can earn both: the first needs the hero off the ground, the second also that the
    // crow passed him during that jump.
    if (player && !player->Need<PlayerMove>().grounded) Unlock("ACH_JUMP_CROW");
    if (noScopeHot && behindPlayer) Unlock("ACH_JUMP_CROW_TURN");
}

// A grab stopped by a bullet would otherwise leave the hero locked, posed as carried, unable to hold the
// dog and with the camera held still until the next respawn, and the carry would pick up again in the next
// life.
void EnemyAIBirds::ReleaseHeldHero() {
    flyUp = false;
    if (player) {
        player->Need<playerStopper>().disableShoot = false;
        if (auto* tuvo = player->GetComponent<pickupTuvo>()) tuvo->forceDropTuvo = false;
    }
    if (playerAnim) playerAnim->SetBool("CaughtBird", false);
    if (gun)
        if (auto* control = gun->GetComponent<GunControl>()) control->disablePointers = false;
    if (mainCam)
        if (auto* camera = mainCam->GetComponent<SmoothCameraFollow>()) camera->damping = 2;
    if (auto* sphere = gameObject().GetComponent<platform::SphereCollider>()) sphere->SetEnabled(true);
    if (auto* box = gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
}

void EnemyAIBirds::OnContactBegin(const platform::Contact& contact) {
    if (contact.gameObject().CompareTag("Player") && canGrabPlayer) {
        // Lowered at the first touch, so further contacts start no second grab; WorldResetStep
        // raises it again.
        canGrabPlayer = false;
        grab_ = StartRoutine("grabPlayer");
    }
}

Routine EnemyAIBirds::grabPlayer() {
    // 1.
    if (shotBird) co_return;
    player->Need<playerStopper>().disableShoot = true;
    co_await WaitSeconds(0.001);
    // 2.
    playerAnim->SetBool("CaughtBird", true);
    birdInChaseMode = false;
    StopRoutine("MissedPlayer");
    Stalk = false;
    Crowrotate = false;
    chase = false;
    // Held up across the wait so that code polling the flag in its own update can see it; raised
    // and lowered without a pause, it would go unnoticed.
    player->Need<pickupTuvo>().forceDropTuvo = true;
    co_await WaitSeconds(0.01);
    // 3.
    player->Need<pickupTuvo>().forceDropTuvo = false;
    gun->Need<GunControl>().disablePointers = true;
    // Keeps the death count and the sound to once per life; the blackout reset raises the flag
    // again.
    if (canPlayGrabSound) {
        // Counted and saved before the death request below.
        GuiDeath->Need<GUIDeaths>().Count(DeathCause::Bird);
        canPlayGrabSound = false;
        deathCrow.Start();
        crowAttack.Stop(kFade);
    }
    flyUp = true;
    co_await WaitSeconds(1);
    // 4.
    DropCaughtHero();
    co_await WaitSeconds(2);
    // 5.
    EndGrab();
}
