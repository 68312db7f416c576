#pragma once
#include "platform/Prelude.h"

// Switches its water volume on when the scene starts.
class waterUnloader : public Behaviour {
public:
    Ref<GameObject> myWater;

    void OnStart() override;
};
