#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// A trigger probe: reports for one frame that an object with one of its tags entered (`collided`) or
// was inside (`colliding`), and which object did it last. The flags set in the physics steps before a
// frame are seen by every per-frame call of that frame and cleared in its late pass.
class TriggerParent : public Behaviour {
public:
    std::vector<std::string> tagsToCheck; // empty: every collider counts
    bool collided = false;
    bool colliding = false;
    Ref<GameObject> hitObject;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnLateUpdate() override;

private:
    bool Listed(const platform::Collider& other) const;
};
