#pragma once
#include <vector>

#include "platform/Prelude.h"

// A level-streaming zone: groups of level objects made and dropped as the camera probe enters and leaves.
// A placeholder: fields only; no behaviour yet, so it streams nothing.
class instantiateLevels : public Behaviour {
public:
    std::vector<Ref<GameObject>> independent_groups; // templates of the groups
    std::vector<Ref<GameObject>> levelObjectGrps;
    int groupSize = 0;
    bool loaded = false;
    Ref<GameObject> doorBtn; // the on-screen door button object, shown by the bridge house
    bool doorIncluded = false;
};
