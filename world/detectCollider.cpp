/*
 * Logs the name of the other collider's object, passing its own object along with it.
 */
#include "world/detectCollider.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(detectCollider, platform::Behaviour)

void detectCollider::OnContactBegin(const platform::Contact& contact) {
    Debug::Info(contact.collider->gameObject().name, &gameObject());
}
