#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

class sheepShenanigans;

// Silences one sheep when the camera probe passes, so its bleating does not carry beyond its stretch.
class sheepSFXStopper : public Behaviour {
public:
    Ref<sheepShenanigans> sheepScript;

    void OnTriggerBegin(platform::Collider& other) override;
};
