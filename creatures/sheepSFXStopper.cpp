/*
 * Passes a trigger entry by a PlayerCamera collider on to the linked sheep's StopSounds, which
 * fades out its nine sounds.
 */
#include "creatures/sheepSFXStopper.h"

#include "creatures/sheepShenanigans.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(sheepSFXStopper, platform::Behaviour, FIELDS(sheepScript))

void sheepSFXStopper::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("PlayerCamera")) sheepScript->StopSounds();
}
