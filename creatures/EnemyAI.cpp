/*
 * Turns two trigger probes into a ground enemy's behaviour: what the sight probe holds becomes the
 * movement target each frame, and a fresh entry in the attack probe becomes one hit. Braking and
 * turning follow in the physics step through the same motor. The two free functions take the
 * caller's references, so other enemies can share the set-up and the bounce while keeping their
 * own state.
 */
#include "creatures/EnemyAI.h"

#include "hero/CharacterMotor.h"
#include "hero/DealDamage.h"
#include "hero/PlayerMove.h"
#include "platform/audio/AudioSource.h"
#include "world/TriggerParent.h"

PLATFORM_REGISTER(EnemyAI, platform::Behaviour,
                  FIELDS(acceleration, deceleration, rotateSpeed, speedLimit, bounceForce, bounceSound,
                         pushForce, pushHeight, attackDmg, chase, ignoreY, chaseStopDistance, sightBounds,
                         attackBounds, player, sightTrigger, attackTrigger, playerMove, characterMotor,
                         dealDamage),
                  METHODS(BouncedOn))

void KitEnemySetUp(GameObject& self, const Ref<GameObject>& sightBounds, Ref<TriggerParent>& sightTrigger,
                   const Ref<GameObject>& attackBounds, Ref<TriggerParent>& attackTrigger,
                   bool reportNoAttack) {
    // The tag is repaired because other code selects by it: EnemyKiller, for one, reacts to
    // nothing that is not tagged "Enemy".
    if (!self.CompareTag("Enemy")) {
        self.tag = "Enemy";
        Debug::Warning(
            "'EnemyAI' script attached to object without 'Enemy' tag, it has been assign automatically",
            &self);
    }
    if (sightBounds) {
        sightTrigger = sightBounds->GetComponent<TriggerParent>();
        // After this error the probe reference stays null, and OnUpdate then skips the chase.
        if (!sightTrigger)
            Debug::Error("'TriggerParent' script needs attaching to enemy 'SightBounds'", &self);
    } else {
        Debug::Warning(
            "Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not "
            "be able to see",
            &self);
    }
    if (attackBounds) {
        attackTrigger = attackBounds->GetComponent<TriggerParent>();
        if (!attackTrigger)
            Debug::Error("'TriggerParent' script needs attaching to enemy 'attackBounds'", &self);
    } else if (reportNoAttack) {
        Debug::Warning(
            "Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will "
            "not be able to attack",
            &self);
    }
}

void EnemyAI::OnCreated() {
    player = GameObject::FindWithTag("Player");
    characterMotor = gameObject().GetComponent<CharacterMotor>();
    dealDamage = gameObject().GetComponent<DealDamage>();
    KitEnemySetUp(gameObject(), sightBounds, sightTrigger, attackBounds, attackTrigger);
}

void EnemyAI::OnUpdate() {
    if (sightTrigger && sightTrigger->colliding && chase)
        characterMotor->MoveTo(sightTrigger->hitObject->transform().position(), acceleration,
                               chaseStopDistance, ignoreY);
    // One attack per entry: the entry flag lives for the frame after it.
    if (attackTrigger && attackTrigger->collided)
        dealDamage->Attack(*attackTrigger->hitObject, attackDmg, pushHeight, pushForce);
}

// Runs whether or not a target is in sight, so braking goes on after the chase ends.
void EnemyAI::OnStep() {
    characterMotor->ManageSpeed(deceleration, speedLimit, ignoreY);
    characterMotor->RotateToVelocity(rotateSpeed, ignoreY);
}

void KitEnemyBouncedOn(GameObject& self, Ref<PlayerMove>& playerMove, const std::string& bounceSound,
                       const Vector3& bounceForce) {
    // The hero's component is looked up at the first bounce and kept in the caller's reference; a
    // lookup that finds nothing is tried again at the next bounce.
    if (!playerMove)
        if (GameObject* hero = GameObject::FindWithTag("Player"))
            playerMove = hero->GetComponent<PlayerMove>();
    // The sound comes before the check below, so it is heard even when no bounce can follow.
    if (!bounceSound.empty())
        platform::AudioSource::PlayClipAtPoint(bounceSound, self.transform().position());
    if (!playerMove) {
        Debug::Warning(
            "'Player' tagged object landed on enemy, but without playerMove script attached, is unable "
            "to bounce",
            &self);
        return;
    }
    // With the default force of 13 upward, a count of 0 gives 13 and a count of 2 gives 13 + 2 *
    // 1.5 = 16.
    playerMove->Jump(bounceForce + Vector3(0, 1.5f, 0) * static_cast<float>(playerMove->onEnemyBounce));
}

void EnemyAI::BouncedOn() {
    KitEnemyBouncedOn(gameObject(), playerMove, bounceSound, bounceForce);
}
