#pragma once
#include "platform/Prelude.h"

// Eases its object toward a target (or the body's middle joint) minus an offset.
class SmoothTargetFollow : public Behaviour {
public:
    Ref<Transform> target;
    Vector3 followdistance;
    float damping = 0;
    Vector3 wantedPosition;
    bool isJoint = false;
    Ref<GameObject> bodyMid;

    void OnUpdate() override;
};
