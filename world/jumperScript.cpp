/*
 * Pushes the hero from a pad and bounces a bed. The pad acts directly in its contact callback; the
 * bed works in two stages, its trigger raising the "Jumped" flag and its update lowering it once
 * the animator is in "Jump".
 */
#include "world/jumperScript.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(jumperScript, platform::Behaviour, FIELDS(player, highJump))
PLATFORM_REGISTER(BedJump, platform::Behaviour, FIELDS(animator, jumpSound))
PLATFORM_REGISTER(bedJumpGroundPlayer, platform::Behaviour)
PLATFORM_REGISTER(jumpSoundTest, platform::Behaviour)

void jumperScript::OnStart() {
    player = GameObject::Find("Player");
}

void jumperScript::OnContactHold(const platform::Contact& contact) {
    if (!contact.gameObject().CompareTag("Player")) return;
    player->Need<platform::Rigidbody>().AddForce(transform().up() * highJump, platform::ForceMode::Force);
}

void BedJump::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    animator->SetBool("Jumped", true);
    auto& source = gameObject().Need<platform::AudioSource>();
    source.clip = jumpSound;
    const platform::Rigidbody* body = other.attachedRigidbody();
    // A collider without a body has no velocity to set the volume from.
    if (!body) platform::ThrowMissingReference("Rigidbody");
    // Speed in any direction counts: 1.5 units per second gives 0.75.
    source.SetVolume(0.5f * body->velocity().magnitude());
    if (!source.isPlaying()) source.Play();
}

void BedJump::OnUpdate() {
    // Waiting for the state lets the transition happen before the flag drops.
    if (animator->IsInState(0, "Jump")) animator->SetBool("Jumped", false);
}

void jumpSoundTest::OnUpdate() {
    (void)platform::Input::GetButton("Jump");
}
