#pragma once
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// A rock that can be thrown at the first boss's head: while the boss's flaps are open it is drawn in
// depth toward the head, and every touch of the head is a hit. Its first touch also plays the hit sound
// and lets it pass through what it meets; that latch opens again only far from its start.
class bossOneRockScript : public Behaviour {
public:
    Ref<GameObject> bossHead;
    Ref<GameObject> bossScene;
    Vector3 startPos;
    bool canPlayHitHead = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
};
