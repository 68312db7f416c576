#pragma once
#include "platform/Prelude.h"

// Removes the sister scene it sits on once the hero has passed its checkpoint.
class olraSceneDeactivator : public Behaviour {
public:
    Ref<GameObject> myCheck; // carries a Checkpoint

    void OnUpdate() override;
};
