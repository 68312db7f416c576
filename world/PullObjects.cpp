/*
 * Runs a crate's push pose, push sound and landing thud from trigger, contact and frame calls. The
 * trigger calls set the animator's "Push" flag and the footstep mute; the frame call reads the
 * animator's state back and works the sound from that, so the sound follows the pose and not the
 * trigger. Two flags turn the lasting state into single start and stop calls.
 */
#include "world/PullObjects.h"

#include "flow/mainAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(PullObjects, platform::Behaviour,
                  FIELDS(animator, soundBox, pushBox, particles, tuvoelectricity, player, canPush,
                         canStopPush, canPlayDropSound))

void PullObjects::OnStart() {
    pushCrate =
        platform::AudioSystem::Get().CreateInstance("event:/Environment/OBJ_Ammo_Box_Push_Start", this);
    particles->SetActive(false);
    tuvoelectricity->SetActive(false);
    player = GameObject::Find("Player");
}

void PullObjects::OnUpdate() {
    pushCrate.Set3DPosition(transform().position());
    const bool pushing = animator->IsInState(0, "Push");
    // The distance counts only for the start: once started, the sound runs until the pose ends.
    if (pushing && Vector3::Distance(player->transform().position(), transform().position()) < 10 &&
        canPush) {
        canPush = false;
        canStopPush = true;
        pushCrate.Start();
    }
    if (!pushing) {
        canPush = true;
        if (canStopPush) {
            canStopPush = false;
            pushCrate.Stop(platform::StopMode::AllowFadeOut);
        }
    }
}

void PullObjects::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("PushCollider")) return;
    canPlayDropSound = true;
    animator->SetBool("Push", true);
    if (soundBox) soundBox->Need<mainAudio>().stopFootsteps = true;
}

void PullObjects::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("PushCollider")) return;
    animator->SetBool("Push", false);
    // With no soundBox the call ends here, so pushBox is needed only when soundBox is set.
    if (!soundBox) return;
    soundBox->Need<mainAudio>().stopFootsteps = false;
    pushBox->Need<platform::AudioSource>().Stop();
}

void PullObjects::OnContactBegin(const platform::Contact& contact) {
    // The flag begins as true, so the first floor contact thuds even without a push.
    if (!contact.gameObject().CompareTag("FloorsWalls") || !canPlayDropSound) return;
    canPlayDropSound = false;
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Ammo_Box_Impact",
                                             transform().position());
}
