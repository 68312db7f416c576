/*
 * Latches a flag when a Pickup is held in the trigger; start clears any stored value.
 */
#include "world/MinecartRocks.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(MinecartRocks, platform::Behaviour, FIELDS(wallisdistructable))

void MinecartRocks::OnStart() {
    wallisdistructable = false;
}

void MinecartRocks::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Pickup")) wallisdistructable = true;
}
