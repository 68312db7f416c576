#include "world/detectCollider.h"

#include "platform/physics/Physics.h"

PLATFORM_REGISTER(detectCollider, platform::Behaviour)

void detectCollider::OnContactBegin(const platform::Contact& contact) {
    Debug::Info(contact.collider->gameObject().name, &gameObject());
}
