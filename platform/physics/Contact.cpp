/*
 * Resolves a contact's object and transform through its body first. Without a body, collider is
 * dereferenced unchecked, so it must be set.
 */
#include "platform/physics/Contact.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GameObject& Contact::gameObject() const {
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Contact::transform() const {
    return rigidbody ? rigidbody->transform() : collider->transform();
}

} // namespace platform
