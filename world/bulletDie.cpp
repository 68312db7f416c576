/*
 * Recognises the collider's object by its exact name, not by tag.
 */
#include "world/bulletDie.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(bulletDie, platform::Behaviour)

void bulletDie::OnTriggerBegin(platform::Collider& other) {
    if (other.gameObject().name == "antiBullet") platform::Destroy(&gameObject());
}
