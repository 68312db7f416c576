/*
 * Moves the body a fixed step along -z in each update unless finalBoulder is set, and plays a
 * crash at the first floor contact. canPlayCrash latches that sound until noOneCanSee() rearms it.
 */
#include "creatures/keepMoving.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(keepMoving, platform::Behaviour, FIELDS(canPlayCrash, finalBoulder, player))

void keepMoving::OnStart() {
    player = GameObject::Find("Player");
    reset_.Find();
    canPlayCrash = true;
}

void keepMoving::OnUpdate() {
    if (!finalBoulder) {
        auto& body = gameObject().Need<platform::Rigidbody>();
        body.MovePosition(transform().position() + Vector3(0, 0, -1) * Time::fixedDeltaTime());
    }
    if (reset_.noOneCanSee()) canPlayCrash = true;
}

void keepMoving::OnContactBegin(const platform::Contact& contact) {
    if (!contact.collider->gameObject().CompareTag("FloorsWalls")) return;
    platform::Debug::Info("HIT FLOOR", this);
    // Later floor contacts are still logged above, but stay silent until the next blackout.
    if (!canPlayCrash) return;
    canPlayCrash = false;
    platform::AudioSystem::Get().PlayOneShot("event:/Boss01/B1_Last_Boulder", transform().position());
}
