/*
 * Sets bringSheep on a Player-tagged entry and never clears it itself.
 */
#include "world/bringSheepOver.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(bringSheepOver, platform::Behaviour, FIELDS(bringSheep))

void bringSheepOver::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player")) bringSheep = true;
}
