#pragma once
#include "platform/Prelude.h"

// Keeps its object over another in the play plane, at its own depth.
class FollowPlane : public Behaviour {
public:
    Ref<Transform> objectToFollow;

    void OnUpdate() override;
};
