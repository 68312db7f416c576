#pragma once
#include "platform/Prelude.h"

// At start gives the material of every renderer on its object and its active children one render queue.
class setRenderOrder : public Behaviour {
public:
    int queueIdx = 3001;

    void OnStart() override;
};
