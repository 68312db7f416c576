#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// A floor button of the spike cave: a box landing on it keeps it down until the world reset.
class spikeButton : public Behaviour {
public:
    bool spikesOn = false;
    Vector3 startPos;
    Ref<GameObject> endPos;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    WorldReset reset_;
};
