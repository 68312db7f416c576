#pragma once
#include "platform/Prelude.h"

// A rope swing over the pond: it sinks by 10 once the main fish takes it, and stands at its start
// otherwise.
class fishSwing : public Behaviour {
public:
    bool moveDown = false;   // set by the main fish
    bool wasGrabbed = false; // a fish has taken this swing
    Vector3 startPos;
    Vector3 moveDownPos;

    void OnCreated() override;
    void OnUpdate() override;
};
