#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
}

// The ledge wolf's bite volume, a trigger at its jaws: the hero's body reaching it is held and killed (and
// counted as eaten at every entry), the wolf-sheep reaching it is eaten. It takes no hero while the wolf
// chases the sheep. A sheep kill switches both of its colliders off; the world reset brings back only
// the sphere.
class wolfHit : public Behaviour {
public:
    bool hitPlayer = false;
    Ref<GameObject> player;
    bool killPlayer = false; // a kill request, turned into the death request in the next frame step
    bool killSheep = false;
    bool hitSheep = false; // cleared only by the wolf's levitation cut, 2 s after the sheep was caught
    Ref<GameObject> wolfScene;
    Ref<platform::Animator> playeranim;
    Ref<GameObject> GuiDeath;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

private:
    WorldReset reset_;
};
