#pragma once
#include "platform/Prelude.h"

// Frames a target from the side and looks at it; the device's "Shoot" brings it closer for good.
class SmoothLookFrame : public Behaviour {
public:
    Ref<Transform> lookAtTarget;
    Ref<Transform> frameTarget;
    float distance = 0;
    float height = 5;
    float damping = 2;
    float followspeed = 0;
    Vector3 direction;
    Vector3 cameraPosition;

    void OnCreated() override;
    void OnUpdate() override;
};
