#pragma once
#include "platform/Prelude.h"

namespace platform {
struct Contact;
} // namespace platform

// Writes the name of whatever collides with its object to the debug log.
class detectCollider : public Behaviour {
public:
    void OnContactBegin(const platform::Contact& contact) override;
};
