/*
 * Latches a flag on a tagged entry; no code here clears it.
 */
#include "creatures/destroyCrows.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(destroyCrows, platform::Behaviour, FIELDS(burnCrows))

void destroyCrows::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player")) burnCrows = true;
}
