/*
 * Breaks a branch in two stages and can put it back. The hero's contact starts the crack and arms
 * canbreakbranch, his later trigger entry starts the break clip, and OnUpdate loosens the body
 * while the animator is in "fallDown". Both ways back, the world reset and the hero's distance, go
 * through HoldAtStart, which relies on the pose stored in OnStart.
 */
#include "world/branchFall.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/PropRelease.h"
#include "world/reachedTuvo.h"

PLATFORM_REGISTER(branchFall, platform::Behaviour,
                  FIELDS(animator, canbreakbranch, startPos, startRot, player, checkpointTuvo, canPlayCrack))

void branchFall::OnStart() {
    checkpointTuvo = GameObject::Find("CheckpointReachedTuvo");
    player = GameObject::Find("Player");
    startPos = transform().position();
    startRot = transform().rotation();
}

void branchFall::OnContactBegin(const platform::Contact& contact) {
    if (!contact.gameObject().CompareTag("Player")) return;
    animator->Need<platform::Animator>().SetBool("crackBranch", true);
    canbreakbranch = true;
    // Repeated contacts stay silent until the world reset in OnUpdate sets canPlayCrack again; the
    // return by distance leaves it as it is.
    if (canPlayCrack) {
        canPlayCrack = false;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Branch_Crack",
                                                 transform().position());
    }
}

// Once cracked the branch stays breakable for the scene's life: nothing clears the flag.
void branchFall::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player") || !canbreakbranch) return;
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Branch_Fall", transform().position());
    animator->Need<platform::Animator>().SetBool("breakBranch", true);
}

void branchFall::HoldAtStart() {
    gameObject().Need<platform::Rigidbody>().constraints = props::kHeld;
    transform().SetPositionAndRotation(startPos, startRot);
    // OnUpdate switches the collider off once the branch is far from its start, so the return has
    // to switch it on again.
    gameObject().Need<platform::MeshCollider>().SetEnabled(true);
    auto& anim = animator->Need<platform::Animator>();
    anim.SetBool("crackBranch", false);
    anim.SetBool("breakBranch", false);
}

void branchFall::OnUpdate() {
    if (reset_.noOneCanSee() && !checkpointTuvo->Need<reachedTuvo>().corvelReachedTuvo) {
        HoldAtStart();
        canPlayCrack = true;
    }
    // Measured after a possible reset: a branch just put back is at distance 0 and keeps its
    // collider, while one that fell 30 units loses it.
    if (Vector3::Distance(transform().position(), startPos) > 25)
        gameObject().Need<platform::MeshCollider>().SetEnabled(false);
    if (animator->Need<platform::Animator>().IsInState(0, "fallDown"))
        gameObject().Need<platform::Rigidbody>().constraints = props::kBranchFall;
    // Runs last, so that with the hero more than 150 away kHeld overrides the looser constraints
    // the line above may have set this frame.
    if (Vector3::Distance(player->transform().position(), startPos) > 150) HoldAtStart();
}
