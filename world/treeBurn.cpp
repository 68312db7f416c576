/*
 * The trigger starts a routine that lights the fire, waits, then drops the tree and fades the
 * sound. The reset check in the update cancels that routine and undoes its steps, so the same tree
 * can burn again. Both sides share canPlayBurnTree: the routine clears it when the sound starts
 * and the reset sets it.
 */
#include "world/treeBurn.h"

#include "creatures/sheepShenanigans.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "world/FireEmitters.h"

PLATFORM_REGISTER(treeBurn, platform::Behaviour,
                  FIELDS(treeanimator, sheep, treecollider, treefire1, treefire2, treefire3, treefire4,
                         treesmoke, treeBurnFall, player, canPlayBurnTree),
                  ROUTINES(BurningTree))

void treeBurn::SetFire(bool on) {
    SetEmission({&treefire1, &treefire2, &treefire3, &treefire4, &treesmoke}, on);
}

void treeBurn::OnStart() {
    treeBurnSound = platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Tree_Fall", this);
    SetFire(false);
    player = GameObject::Find("Player");
}

void treeBurn::OnTriggerBegin(platform::Collider& other) {
    // The name is tested on the entering object, but the burning state is read from the separate
    // sheep reference.
    if (other.gameObject().name == "SwimSheep" && sheep->Need<sheepShenanigans>().onFire)
        StartRoutine("BurningTree");
}

Routine treeBurn::BurningTree() {
    if (canPlayBurnTree) {
        canPlayBurnTree = false;
        treeBurnSound.Start();
    }
    SetFire(true);
    // Without its "Pickup" tag until the reset gives it back.
    sheep->tag = "Untagged";
    co_await WaitSeconds(4);
    treeanimator->SetBool("Fall", true);
    treecollider->SetActive(false);
    co_await WaitSeconds(2.35f);
    co_await WaitSeconds(2.35f);
    // Reached 8.7 s after ignition (4 + 2.35 + 2.35), which is 4.7 s after the fall begins.
    if (!canPlayBurnTree) treeBurnSound.Stop(platform::StopMode::AllowFadeOut);
}

void treeBurn::OnUpdate() {
    // Placed before the early return so that the sound's position is refreshed every frame, not
    // just on a reset.
    treeBurnSound.Set3DPosition(transform().position());
    if (!reset_.noOneCanSee()) return;
    canPlayBurnTree = true;
    // Without this, a reset during the 4 s wait would be followed by the routine still felling the
    // tree and switching its collider off.
    StopRoutine("BurningTree");
    treeanimator->SetBool("Fall", false);
    SetFire(false);
    treecollider->SetActive(true);
    auto& source = gameObject().Need<platform::AudioSource>();
    source.clip = treeBurnFall;
    source.Stop();
    sheep->tag = "Pickup";
    treeBurnSound.Stop(platform::StopMode::AllowFadeOut);
}
