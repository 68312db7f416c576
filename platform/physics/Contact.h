#pragma once
#include "platform/core/Vector.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a collision callback receives about the other side.
struct Contact {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, or null for a static collider
    // Velocity of the receiving side minus the other's, taken before the solver resolved the contact.
    Vector3 relativeVelocity;
    // The other body's object and transform when it has a body, else the collider's.
    GameObject& gameObject() const;
    Transform& transform() const;
};

} // namespace platform
