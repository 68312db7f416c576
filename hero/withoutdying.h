#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class triggerEnter;

// A pass-without-dying challenge: armed by `start` or by the hero probe entering its entry latch, won at
// its exit latch, failed for good by a respawn blackout while armed.
class withoutdying : public Behaviour {
public:
    Ref<GameObject> inTrigger;
    Ref<GameObject> outTrigger;
    bool hot = false;
    bool success = false;
    bool failed = false;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void start();
    bool didNotDie() const;

private:
    Ref<triggerEnter> entry_;
    Ref<triggerEnter> exit_;
    WorldReset reset_;
};
