#pragma once
#include "platform/Prelude.h"

// A second placement for a start from the checkpoint selector: after a scene load, puts the hero 10 units
// above the checkpoint named by "startingPoint".
class moveToCheck : public Behaviour {
public:
    void OnSceneLoaded(int buildIndex) override;
};
