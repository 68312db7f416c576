/*
 * Entering a new post marks it saved and already triggered, so the running clip is left alone. The
 * reset check then drops triggered on a saved post, which arms OnTriggerHold to restart the clip
 * when the hero is back inside.
 */
#include "world/streamCheck.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "world/crateRiverStart.h"

PLATFORM_REGISTER(streamCheck, platform::Behaviour,
                  FIELDS(crateAnim, player, myBox, startCheck, streamCheckPts, reachedPoint, animTime, saved,
                         triggered),
                  METHODS(turnOff))

void streamCheck::OnStart() {
    player = GameObject::Find("Player");
}

void streamCheck::turnOff() {
    saved = false;
}

void streamCheck::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    startCheck->check42 = false;
    for (const Ref<streamCheck>& post : streamCheckPts)
        post->saved = false;
    // Re-entering a post that is still saved leaves triggered as it was, so the false set by a
    // reset survives for OnTriggerHold to act on.
    if (!saved) {
        saved = true;
        triggered = true;
    }
    reachedPoint = true;
}

void streamCheck::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    reachedPoint = true;
    if (saved && !triggered) {
        crateAnim->SetBool("Start", true);
        // The start is passed as a fraction of the clip: an animTime of 5845.5 gives 0.5, halfway
        // through.
        crateAnim->Play("WaterCrate", -1, animTime / kClipLength);
        triggered = true;
    }
}

void streamCheck::OnUpdate() {
    if (saved && triggered && reset_.noOneCanSee()) {
        crateAnim->SetBool("Start", false);
        triggered = false;
    }
}
