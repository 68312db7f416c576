#pragma once
#include "platform/Prelude.h"

// The second boss's spike trigger, the only writer of the batches' raise flags. A placeholder: fields
// only; no behaviour yet, so no batch is raised.
class bossSpikeActivator : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> spikeBatchOne;
    Ref<GameObject> spikeBatchTwo;
    Ref<GameObject> spikeBatchThree;
    Ref<GameObject> spikeBatchFour;
    Ref<GameObject> spikeBatchFive;
    Ref<GameObject> spikeBatchSix;
    Ref<GameObject> spikeBatchSeven;
};
