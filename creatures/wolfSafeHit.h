#pragma once
#include <string>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// The magnet puzzle's safe: pressed down by its constant force, it plays its impact sounds and raises
// `wolfGotHit` when it lands on the caged wolf, which the crane reads. While raised, the safe is let loose
// and pushed out of the play plane.
class wolfSafeHit : public Behaviour {
public:
    bool wolfGotHit = false;
    bool canHitFloor = false; // armed whenever the safe's vertical speed is exactly 0
    bool canHitWolf = true;
    Ref<GameObject> player;
    float velY = 0;
    std::string hitobject;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    WorldReset reset_;
};
