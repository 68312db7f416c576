/*
 * A collider tagged "Player" entering sets the latch and deactivates camControls; no code here
 * reverses either.
 */
#include "world/reachedTuvo.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(reachedTuvo, platform::Behaviour, FIELDS(corvelReachedTuvo, camControls))

void reachedTuvo::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    corvelReachedTuvo = true;
    camControls->SetActive(false);
}
