#pragma once
#include "platform/Prelude.h"

// One spike or spike row: grows out to its open size while any cave button is down (or, for the boss's
// spikes, while its batch is raised) and flattens again otherwise.
class spikeOut : public Behaviour {
public:
    Vector3 spikeScale;
    Vector3 spikeClosed{25, 0, 25};
    bool bossSpikes = false;
    Ref<GameObject> myParent;
    Ref<GameObject> spikeButtonOne;
    Ref<GameObject> spikeButtonTwo;
    Ref<GameObject> spikeButtonThree;

    void OnStart() override;
    void OnUpdate() override;
};
