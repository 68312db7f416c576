/*
 * Works a boulder's roll and stop sounds from its contacts, its speed and the world reset. The
 * frame call stores the speed that the contact call tests later, and two flags limit the calls:
 * one allows the start, the other a stop after a floor contact.
 */
#include "world/bigBoulderRoll.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(bigBoulderRoll, platform::Behaviour, FIELDS(player, canStopPlay, canStartPlay, measure))

void bigBoulderRoll::OnStart() {
    player = GameObject::Find("Player");
    auto& audio = platform::AudioSystem::Get();
    boulderRoll = audio.CreateInstance("event:/Environment/OBJ_Boulder_Roll", this);
    boulderStop = audio.CreateInstance("event:/Environment/OBJ_Boulder_Stop", this);
}

void bigBoulderRoll::StopRolling() {
    boulderRoll.Stop(platform::StopMode::AllowFadeOut);
    boulderStop.Start();
}

void bigBoulderRoll::OnContactBegin(const platform::Contact& contact) {
    if (contact.collider->CompareTag("FloorsWalls")) {
        canStopPlay = true;
        // The speed comes from the latest frame call, not from the impact itself: 12 starts the
        // roll, 8 doesn't.
        if (measure > 10 && canStartPlay) {
            canStartPlay = false;
            boulderRoll.Start();
        }
    }
    if (contact.collider->CompareTag("SpikeButton")) {
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Boulder_Hit_Button",
                                                 transform().position());
        StopRolling();
    }
}

void bigBoulderRoll::OnUpdate() {
    const Vector3 here = transform().position();
    boulderRoll.Set3DPosition(here);
    boulderStop.Set3DPosition(here);
    measure = gameObject().Need<platform::Rigidbody>().velocity().magnitude();
    if (reset_.noOneCanSee()) {
        if (canStopPlay) {
            canStopPlay = false;
            StopRolling();
        }
        canStartPlay = true;
    }
    // Speeds from 5 to 10 change nothing, so a roll started at 11 goes on at 6 and stops at 4.
    if (measure < 5 && canStopPlay) {
        canStopPlay = false;
        StopRolling();
    }
}
