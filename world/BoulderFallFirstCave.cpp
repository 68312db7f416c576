/*
 * Plays one falling rocks sound at the object's own position whenever a contact begins with
 * something tagged FloorsWalls; other contacts stay silent.
 */
#include "world/BoulderFallFirstCave.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"

PLATFORM_REGISTER(BoulderFallFirstCave, platform::Behaviour)

void BoulderFallFirstCave::OnContactBegin(const platform::Contact& contact) {
    if (!contact.gameObject().CompareTag("FloorsWalls")) return;
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Falling_Rocks", transform().position());
}
