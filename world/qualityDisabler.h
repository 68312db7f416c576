#pragma once
#include "platform/Prelude.h"

// Keeps a decoration off at quality levels 1 and 2 (read at start): it stays on only at level 0.
class qualityDisabler : public Behaviour {
public:
    Ref<GameObject> itemToSwitchOff;
    int qualityLevel = 0;

    void OnStart() override;
    void OnUpdate() override;
};
