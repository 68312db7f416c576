/*
 * Sets a flag when the tagged food enters; nothing here clears it.
 */
#include "world/foodCollider.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(foodCollider, platform::Behaviour, FIELDS(landed))

void foodCollider::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("BigDogFood")) landed = true;
}
