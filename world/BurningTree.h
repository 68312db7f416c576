#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The older burning tree: the lit sheep sets it alight, and 2 s after the sheep's last touch it is let go
// and falls, also when water has put its flames out meanwhile.
class BurningTree : public Behaviour {
public:
    Ref<GameObject> flameSheep; // carries the FireSheep component
    Ref<GameObject> treeflame01;
    Ref<GameObject> treeflame02;
    Ref<GameObject> treeflame03;
    float counter = 1e12f; // game time at which the tree falls

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
};
