#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
} // namespace platform

// Hides an object when the hero probe enters; the world reset shows it again.
class triggerUnloader : public Behaviour {
public:
    Ref<GameObject> objectToUnload;
    Ref<GameObject> player;
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
