/*
 * Applies a force to bodies on each hold call and keeps the hero's footstep mute and walk pose up
 * to date in the same call.
 */
#include "world/Wind.h"

#include "flow/mainAudio.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/ForceZone.h"

PLATFORM_REGISTER(Wind, platform::Behaviour, FIELDS(force, tuvoforce, corvelanimator, soundBox))

void Wind::OnCreated() {
    forcezone::MakeTrigger(gameObject());
    soundBox = GameObject::Find("SoundBox");
    if (GameObject* figure = GameObject::Find("Corvel_Loops_JNT_Baked_v01"))
        corvelanimator = figure->GetComponent<platform::Animator>();
}

void Wind::OnTriggerHold(platform::Collider& other) {
    const float h = platform::TouchControls::GetAxisRaw("Horizontal");
    if (other.CompareTag("Player")) {
        soundBox->Need<mainAudio>().stopFootsteps = true;
        forcezone::Body(other).AddForce(Vector3::left() * force);
        // The raw axis must be exactly 1: a value of 0.9 or a push to the left clears the pose.
        corvelanimator->SetBool("WindWalk", h == 1);
    }
    if (other.CompareTag("Tuvo")) forcezone::Body(other).AddForce(Vector3::forward() * tuvoforce);
}

void Wind::OnTriggerEnd(platform::Collider& other) {
    // This runs for any collider that leaves; if the hero is still inside, his next hold call sets
    // the mute again.
    soundBox->Need<mainAudio>().stopFootsteps = false;
    if (other.CompareTag("Player")) corvelanimator->SetBool("WindWalk", false);
}
