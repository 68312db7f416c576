/*
 * Eases the fly's body toward flytoPos, the last sampled world position of a pointer that a
 * looping routine moves. OnUpdate starts the routines, enables the capsule collider only while the
 * fly is held, and puts fly, holder and pointer back in the respawn blackout. The held state is
 * read from PickupScript through levitated().
 */
#include "creatures/dragonFly.h"

#include <algorithm>

#include "hero/PickupScript.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/CapsuleCollider.h"

PLATFORM_REGISTER(dragonFly, platform::Behaviour,
                  FIELDS(myPointer, pointerHolder, flyDistance, flySpeed, caught, dfOne, dfTwo, startPos,
                         startPosPointer, startPosPHolder, flytoPos, player, canStartCoroutine,
                         initialStartup, canFlap),
                  ROUTINES(MovePointer, wingFlap))

bool dragonFly::levitated() {
    return gameObject().Need<PickupScript>().pickedup;
}

void dragonFly::OnCreated() {
    player = GameObject::Find("Player");
    reset_.Find();
    flytoPos = myPointer->transform().position();
    startPos = transform().position();
    startPosPointer = myPointer->transform().position();
    startPosPHolder = pointerHolder->transform().position();
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Dragonfly_Buzz", transform().position());
}

void dragonFly::OnUpdate() {
    // Independent rules: before the first world reset both fire, so two copies of each sequence run.
    if (Vector3::Distance(player->transform().position(), transform().position()) < 30 && canStartCoroutine) {
        // The blackout below opens this latch again, but after this test, so the sequences restart
        // in a later update, once the hero is within 30.
        canStartCoroutine = false;
        StartRoutine("MovePointer");
        StartRoutine("wingFlap");
    }
    if (initialStartup) {
        initialStartup = false;
        StartRoutine("MovePointer");
        StartRoutine("wingFlap");
    }
    const bool held = levitated();
    gameObject().Need<platform::CapsuleCollider>().SetEnabled(held);
    if (reset_.noOneCanSee()) {
        StopRoutine("MovePointer");
        StopRoutine("wingFlap");
        canStartCoroutine = true;
        transform().SetPosition(startPos);
        // The holder first: the pointer is its child, and so lands on its own start in this very frame.
        pointerHolder->transform().SetPosition(startPosPHolder);
        myPointer->transform().SetPosition(startPosPointer);
        flytoPos = myPointer->transform().position();
    }
    if (!held && !caught) {
        // Covers a share of the remaining gap: flySpeed 5 at 60 frames a second gives 5/60, a
        // twelfth per frame. The cap at 1 keeps a long frame from overshooting.
        const float t = std::min(1.f, flySpeed * Time::deltaTime());
        transform().SetPosition(Vector3::Lerp(transform().position(), flytoPos, t));
        transform().SetRotation(Quaternion::identity());
    }
    if (held && !caught) pointerHolder->transform().SetPosition(transform().position());
}

Routine dragonFly::MovePointer() {
    for (;;) {
        // The held state is read before the wait, so a fly picked up during the 2 s still gets one
        // random jump; the next pass then centres the pointer on the holder.
        if (!levitated()) {
            co_await WaitSeconds(2);
            // With flyDistance 5 the pointer lands within 15 across and 5 up or down of the
            // holder.
            const float x = Random::Range(-3 * flyDistance, 3 * flyDistance);
            const float y = Random::Range(-flyDistance, flyDistance);
            myPointer->transform().SetLocalPosition(Vector3(x, y, 0));
        } else {
            co_await NextFrame();
            myPointer->transform().SetLocalPosition(Vector3::zero());
        }
        flytoPos = myPointer->transform().position();
    }
}

Routine dragonFly::wingFlap() {
    canFlap = false;
    dfOne->SetActive(true);
    dfTwo->SetActive(false);
    co_await WaitSeconds(0.01f);
    dfOne->SetActive(false);
    dfTwo->SetActive(true);
    canFlap = true;
    co_await WaitSeconds(0.01f);
    // A copy started meanwhile has cleared the latch: this one ends and the copies merge into one.
    if (canFlap) {
        canFlap = false;
        StartRoutine("wingFlap");
    }
}
