#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform
class DealDamage;

// A bouncing kit hazard: pushes and hurts the objects of the given tags, with its own jump animation and
// hit sound.
class Trampoline : public Behaviour {
public:
    float pushForce = 25;
    float pushHeight = 6;
    int damage = 1;
    bool triggerEnter = false;
    bool collisionEnter = true;
    std::vector<std::string> effectedTags{"Player"};
    std::string hitSound;
    Ref<platform::Animator> animator;
    Ref<DealDamage> dealDamage;

    void OnCreated() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    void Hit(GameObject& other);
};
