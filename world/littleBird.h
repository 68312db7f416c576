#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A bird prop that a shot brings down: its body's gravity comes on.
class littleBird : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};
