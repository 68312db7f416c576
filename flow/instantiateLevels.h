#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A level-streaming zone: when the camera probe enters, copies of its groups of level objects are made;
// when it leaves, they go again.
class instantiateLevels : public Behaviour {
public:
    std::vector<Ref<GameObject>> independent_groups;
    std::vector<Ref<GameObject>> levelObjectGrps;
    int groupSize = 0;
    bool loaded = false;
    Ref<GameObject> doorBtn;
    bool doorIncluded = false;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
