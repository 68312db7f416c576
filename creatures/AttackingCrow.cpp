/*
 * Takes an attacking crow through waiting, chase, missed pass and carry, leaving blackout rules,
 * shot and grab to the hooks a subclass fills in. OnUpdate asks FrameStart first, then works from
 * the distance to the hero; contact with a collider tagged Player sets birdInChaseMode, which
 * opens steering, damage and the pass tests. A pass clears chase and starts MissedPlayer, whose
 * flags Crowrotate and Stalk drive later OnUpdate frames until it sets chase again. Carry is the
 * last step of the frame, so its placing of the hero overrides the steps before it.
 */
#include "creatures/AttackingCrow.h"

#include "creatures/EnemyAI.h"
#include "flow/SmoothCameraFollow.h"
#include "hero/CharacterMotor.h"
#include "hero/DealDamage.h"
#include "hero/Health.h"
#include "hero/PlayerMove.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "world/TriggerParent.h"

PLATFORM_REGISTER(AttackingCrow, platform::Behaviour,
                  FIELDS(distance, acceleration, deceleration, speedLimit, bounceForce, bounceSound,
                         pushForce, pushHeight, attackDmg, chase, ignoreY, behindPlayer, chaseStopDistance,
                         sightBounds, attackBounds, player, chasespot, playerSpot, rb, sightTrigger,
                         attackTrigger, playerMove, characterMotor, dealDamage, Crowrotate, Stalk, animator,
                         playerAnim, flyUp, playerPos, mainCam, mesh, canPlayIdleSound, canPlayAttackSound,
                         canPlayGrabSound, gun, birdInChaseMode),
                  ROUTINES(MissedPlayer), METHODS(BouncedOn), ORDER(-1))

namespace {
constexpr auto kFade = platform::StopMode::AllowFadeOut;
}

void AttackingCrow::OnStart() {
    // 1.
    gun = GameObject::Find("SHOOT");
    auto& audio = platform::AudioSystem::Get();
    crowIdle = audio.CreateInstance("event:/Environment/EMY_Crow_Sitting", this);
    crowAttack = audio.CreateInstance("event:/Environment/EMY_Crow_Attack", this);
    crowDeath = audio.CreateInstance("event:/Environment/EMY_Crow_Death", this);
    deathCrow = audio.CreateInstance("event:/Corvel/Death_Crow", this);
    rb = gameObject().GetComponent<platform::Rigidbody>();
    chasespot = GameObject::Find("birdchasspot");
    player = GameObject::FindWithTag("Player");
    characterMotor = gameObject().GetComponent<CharacterMotor>();
    dealDamage = gameObject().GetComponent<DealDamage>();
    reset_.Find();
    // 2. to 4.
    KitEnemySetUp(gameObject(), sightBounds, sightTrigger, attackBounds, attackTrigger, false);
}

void AttackingCrow::OnUpdate() {
    // False skips everything below, the carry included, while OnStep goes on braking.
    if (!FrameStart()) return;
    // 3.
    if (animator->IsInState(0, "SitIdle")) animator->SetBool("Reset", false);
    // 4.
    const Vector3 here = transform().position();
    // Moved before anything below can start a sound, so a call begins at the crow's present
    // position.
    for (auto* sound : {&crowIdle, &crowAttack, &crowDeath, &deathCrow})
        sound->Set3DPosition(here);
    // 5.
    distance = Vector3::Distance(here, player->transform().position());
    if (distance > 500) birdInChaseMode = false;
    // 6.
    if (distance < 75 && canPlayIdleSound) {
        crowIdle.Start();
        canPlayIdleSound = false;
    }
    // 7.
    if (distance < 15) animator->SetBool("Attack", true);
    // 8.
    if (birdInChaseMode) {
        if (canPlayAttackSound) {
            canPlayAttackSound = false;
            crowIdle.Stop(kFade);
            crowAttack.Start();
        }
        animator->SetBool("chase", true);
        BeforeSteering();
        if (chase)
            characterMotor->MoveTo(chasespot->transform().position(), acceleration, chaseStopDistance,
                                   ignoreY);
        if (attackTrigger && attackTrigger->collided)
            dealDamage->Attack(*attackTrigger->hitObject, attackDmg, pushHeight, pushForce);
        AfterDamage();
        const float heroX = player->transform().position().x;
        // behindPlayer turns a position into a crossing. With the hero at x 10, a crow going from
        // 12 to 9 starts one recovery and sets the flag; at 8 nothing more happens, and back at 11
        // the second test clears the flag and starts another.
        if (transform().position().x < heroX && !behindPlayer) {
            Debug::Info("Behind Player", &gameObject());
            behindPlayer = true;
            chase = false;
            StartRoutine("MissedPlayer");
        }
        if (transform().position().x > heroX && behindPlayer) {
            behindPlayer = false;
            chase = false;
            StartRoutine("MissedPlayer");
        }
    }
    // 9.
    if (Crowrotate) {
        // Slerp covers a share of the angle left: at 30 frames per second 2 / 30, about 7 percent
        // a frame, so the turn slows as it closes.
        const Quaternion look = Quaternion::LookRotation(playerSpot->position() - transform().position());
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, 2 * Time::deltaTime()));
    }
    // 10.
    if (Stalk && distance > 39)
        transform().SetPosition(
            Vector3::MoveTowards(transform().position(), playerSpot->position(), 2 * Time::deltaTime()));
    // 11.
    if (Carrying()) Carry();
}

// Called anew in each carried frame, since the hero is placed by copying playerPos rather than
// attached to the crow.
void AttackingCrow::Carry() {
    gameObject().Need<platform::SphereCollider>().SetEnabled(false);
    rb->AddForce(transform().up() * 3);
    // A MissedPlayer run still under way may set chase again; clearing it here each frame undoes
    // that.
    chase = false;
    player->transform().SetPositionAndRotation(playerPos->transform().position(),
                                               playerPos->transform().rotation());
    playerAnim->SetBool("CaughtBird", true);
    mainCam->Need<SmoothCameraFollow>().damping = 0;
}

void AttackingCrow::OnStep() {
    characterMotor->ManageSpeed(deceleration, speedLimit, ignoreY);
}

void AttackingCrow::OnTriggerBegin(platform::Collider& other) {
    if (other.gameObject().CompareTag("Gun")) Shot();
    if (other.gameObject().CompareTag("Player")) birdInChaseMode = true;
}

// The recovery lasts 1.7 seconds: a lift at 0, turning from 0.6, drag and creeping from 1.0, drag
// off at 1.2, and chase back at 1.7. Until then chase is false, so OnUpdate's MoveTo does not
// compete with the turn. OnUpdate starts it by name, so a rename must reach that string too.
Routine AttackingCrow::MissedPlayer() {
    // 1.
    rb->AddForce(transform().up() * (acceleration / 2));
    co_await WaitSeconds(0.6);
    // 2.
    Crowrotate = true;
    co_await WaitSeconds(0.4);
    // 3.
    rb->drag = 2;
    animator->SetBool("idleAir", true);
    animator->SetBool("Attack", false);
    Stalk = true;
    co_await WaitSeconds(0.2);
    // 4.
    rb->drag = 0;
    co_await WaitSeconds(0.5);
    // 5.
    animator->SetBool("idleAir", false);
    animator->SetBool("chase", true);
    chase = true;
    Crowrotate = false;
    Stalk = false;
}

void AttackingCrow::BouncedOn() {
    KitEnemyBouncedOn(gameObject(), playerMove, bounceSound, bounceForce);
}

void AttackingCrow::ShowAndFreeTheHero() {
    for (const auto& part : mesh)
        if (part) part->SetActive(true);
    auto& stopper = player->Need<playerStopper>();
    stopper.disableShoot = false;
    stopper.disableInput = false;
    player->Need<platform::CapsuleCollider>().SetEnabled(true);
}

void AttackingCrow::DropCaughtHero() {
    // The box collider goes off here and the sphere in Carry; EndGrab switches both on again, so
    // it must follow.
    gameObject().Need<platform::BoxCollider>().SetEnabled(false);
    player->Need<lifeControl>().dieFall = true;
}

void AttackingCrow::EndGrab() {
    flyUp = false;
    // The hero is back at his respawn point before the crow's colliders return, so they do not
    // meet him where he was dropped.
    player->transform().SetPosition(player->Need<Health>().respawnPos);
    for (const auto& part : mesh)
        if (part) part->SetActive(false);
    gameObject().Need<platform::SphereCollider>().SetEnabled(true);
    gameObject().Need<platform::BoxCollider>().SetEnabled(true);
}
