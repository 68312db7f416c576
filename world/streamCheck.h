#pragma once
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class crateRiverStart;
namespace platform {
class Animator;
class Collider;
} // namespace platform

// A post along the river: the last one the hero entered remembers how far the ride got; after a death it
// stops the crate's clip and restarts it from its own place once the hero stands in it again.
class streamCheck : public Behaviour {
public:
    Ref<platform::Animator> crateAnim;
    Ref<GameObject> player;
    Ref<GameObject> myBox;
    Ref<crateRiverStart> startCheck;
    std::vector<Ref<streamCheck>> streamCheckPts; // the posts cleared when this one is entered
    bool reachedPoint = false;
    float animTime = 0; // the post's place in the ride; the whole clip is 11691 long
    bool saved = false;
    bool triggered = false;

    static constexpr float kClipLength = 11691;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void turnOff();

private:
    WorldReset reset_;
};
