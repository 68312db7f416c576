/*
 * A collider tagged "raycastDetector" sets the latch; other entries leave it as it was.
 */
#include "world/triggerEnter.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(triggerEnter, platform::Behaviour, FIELDS(entered))

void triggerEnter::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) entered = true;
}
