#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A sign: the text meshes of its direct children show while the hero's body is inside its trigger.
class DemoTextFade : public Behaviour {
public:
    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    void Show(bool on);
};
