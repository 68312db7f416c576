#pragma once
#include "platform/Prelude.h"

// The spike cave's kill collider: live exactly while any of the three floor buttons is down.
class BoulderSpikesKillActivator : public Behaviour {
public:
    Ref<GameObject> spikeButtonOne;
    Ref<GameObject> spikeButtonTwo;
    Ref<GameObject> spikeButtonThree;

    void OnStart() override;
    void OnUpdate() override;
};
