#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// A pipe that lets levitated things tumble: a "Pickup" entering keeps only its turn about y frozen.
class PipeAntifreeze : public Behaviour {
public:
    void OnTriggerBegin(platform::Collider& other) override;
};
