#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The reset of a rolling ball, on the older fader's reset signal: back to its local start position and
// start rotation with its body settings and position x frozen. A touch of "rockresetter" puts it back too.
class resetBall : public Behaviour {
public:
    bool usegravity = true;
    bool iskinematic = false;
    Vector3 defPos; // local position at creation
    Quaternion defRot;
    Ref<GameObject> fader;
    Ref<GameObject> rockresetter;

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
};
