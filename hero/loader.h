#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A streaming zone: its objects and geometry are live only while the camera probe is inside.
class loader : public Behaviour {
public:
    std::vector<Ref<GameObject>> loadobjects;
    std::vector<Ref<GameObject>> loadGeometry;
    bool startloaded = false;

    void OnStart() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    void Show(bool on);
};
