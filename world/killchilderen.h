#pragma once
#include "platform/Prelude.h"

// At creation lets go of all its children; they keep their world pose.
class killchilderen : public Behaviour {
public:
    void OnCreated() override;
};
