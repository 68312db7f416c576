/*
 * Looks up the player at start and plays a one-shot when the tagged probe enters the trigger.
 */
#include "world/gruntActivator.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(gruntActivator, platform::Behaviour, FIELDS(player))

void gruntActivator::OnStart() {
    player = GameObject::Find("Player");
}

void gruntActivator::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    // Placed at the player's current position, not at the trigger's.
    platform::AudioSystem::Get().PlayOneShot("event:/Boss02/B2_Underwater_Grunt",
                                             player->transform().position());
}
