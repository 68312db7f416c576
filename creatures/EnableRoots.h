#pragma once
#include <vector>

#include "platform/Prelude.h"

// Brings the next part of the scene in once every bird of its group is gone.
class EnableRoots : public Behaviour {
public:
    std::vector<Ref<GameObject>> Birds;
    bool enabled = false; // its own done latch
    Ref<GameObject> Roots;
    Ref<GameObject> Crow_high;

    void OnUpdate() override;
};
