#pragma once
#include "platform/Prelude.h"

namespace platform {
struct Contact;
} // namespace platform

// Falling rocks that clatter on every landing on level geometry.
class BoulderFallFirstCave : public Behaviour {
public:
    void OnContactBegin(const platform::Contact& contact) override;
};
