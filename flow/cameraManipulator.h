#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Collider.h"

// A camera zone: a trigger box that writes its offset and rate into the game camera when the camera
// probe (tag "PlayerCamera") enters. A plain zone writes again in every physics step while the probe
// stays; an entry-only zone (`xCam`) only on entry; a boss exit zone (`bossCam`) on entry, ending the
// boss framing.
class cameraManipulator : public Behaviour {
public:
    Ref<GameObject> myCamera;
    Vector3 camerafollowdistance;
    Vector3 camerafollowdistanceBoss;
    float cameradamping = 0;
    bool bossCam = false;
    Ref<GameObject> myPositioner;
    float dampIndicator = 0;
    bool xCam = false;
    float distanceToPos = 0;

    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;

private:
    void Apply();
};
