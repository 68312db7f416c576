/*
 * Hides a chapter card at creation and shows it after a delay once the hero is in the volume with
 * the dog grabbed.
 */
#include "hero/checkTuvo.h"

#include "hero/pickupTuvo.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(checkTuvo, platform::Behaviour, FIELDS(player, chapterIntro), ROUTINES(ShowCard))

void checkTuvo::OnCreated() {
    if (!player) player = GameObject::Find("Player");
    chapterIntro->SetActive(false);
}

void checkTuvo::OnTriggerHold(platform::Collider& other) {
    (void)other;
    // Can run many times during one stay; ShowCard only sets the card active, so repeating it
    // gives the same result.
    if (player->Need<pickupTuvo>().grabbed) StartRoutine("ShowCard");
}

Routine checkTuvo::ShowCard() {
    co_await WaitSeconds(1.5);
    chapterIntro->SetActive(true);
}
