#pragma once
#include "platform/Prelude.h"

namespace platform {
class Rigidbody;
}

// Scenes may carry it with its values; it does nothing.
class gravity : public Behaviour {
public:
    float thrust = 0;
    Ref<platform::Rigidbody> rb;
    Vector3 gravityVector;
};
