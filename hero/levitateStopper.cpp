/*
 * Keeps canlevitate false through repeated hold callbacks and restores it on exit, for colliders
 * tagged "Player" only.
 */
#include "hero/levitateStopper.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(levitateStopper, platform::Behaviour, FIELDS(canlevitate))

void levitateStopper::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Player")) canlevitate = false;
}

void levitateStopper::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Player")) canlevitate = true;
}
