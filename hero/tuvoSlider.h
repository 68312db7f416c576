#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Collider.h"

// A slide zone's flag: set while the dog stays inside, cleared when a "TuvoSlide" collider leaves. No
// component reads it, and the materials and force are not used.
class tuvoSlider : public Behaviour {
public:
    bool slideTuvo = false;
    platform::PhysicMaterial tuvoFriction;
    platform::PhysicMaterial tuvoSlide;
    Vector3 addForceTuvo;

    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};
