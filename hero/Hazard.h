#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform
class DealDamage;

// A kit hazard or bounce bed: hurts and pushes the objects of the given tags that touch it.
class Hazard : public Behaviour {
public:
    float pushForce = 25;
    float pushHeight = 6;
    int damage = 1;
    bool triggerEnter = false;
    bool collisionEnter = true;
    std::vector<std::string> effectedTags{"Player"};
    bool spikes = false;
    bool bed = false;
    Ref<DealDamage> dealDamage;
    Ref<GameObject> player;
    Ref<GameObject> spikesFall;

    void OnCreated() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnTriggerBegin(platform::Collider& other) override;
};
