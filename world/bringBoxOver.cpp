/*
 * Sets bringBox on a Player-tagged entry; later entries change nothing.
 */
#include "world/bringBoxOver.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(bringBoxOver, platform::Behaviour, FIELDS(bringBox))

void bringBoxOver::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player")) bringBox = true;
}
