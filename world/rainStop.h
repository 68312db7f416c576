#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Where the rain ends: the hero's body entering stops the emission of "Rain" and "RainFG" and the rain's
// sound source, for the rest of the scene.
class rainStop : public Behaviour {
public:
    Ref<GameObject> rain;
    Ref<GameObject> rainFG;
    Ref<GameObject> rainSound;

    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
};
