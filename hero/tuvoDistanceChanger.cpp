/*
 * Writes the zone's reach into the hero's pickupTuvo on entry and the saved one on exit. The saved
 * value is read once at start, so leaving any such zone restores that reach, even inside an
 * overlapping one.
 */
#include "hero/tuvoDistanceChanger.h"

#include "hero/pickupTuvo.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(tuvoDistanceChanger, platform::Behaviour, FIELDS(newTuvoDistance, revertDistance, player))

void tuvoDistanceChanger::OnStart() {
    player = GameObject::Find("Player");
    revertDistance = player->Need<pickupTuvo>().grabdistance;
}

void tuvoDistanceChanger::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player")) player->Need<pickupTuvo>().grabdistance = newTuvoDistance;
}

void tuvoDistanceChanger::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Player")) player->Need<pickupTuvo>().grabdistance = revertDistance;
}
