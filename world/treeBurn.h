#pragma once
#include <string>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Animator;
class Collider;
} // namespace platform

// A dead tree that the burning sheep sets alight: it burns for 4 s and falls. The world reset stands it up,
// puts the fire out and gives the sheep back its pick-up tag.
class treeBurn : public Behaviour {
public:
    Ref<platform::Animator> treeanimator;
    Ref<GameObject> sheep;
    Ref<GameObject> treecollider;
    Ref<GameObject> treefire1;
    Ref<GameObject> treefire2;
    Ref<GameObject> treefire3;
    Ref<GameObject> treefire4;
    Ref<GameObject> treesmoke;
    std::string treeBurnFall; // clip put on the volume's sound source at the reset
    Ref<GameObject> player;
    bool canPlayBurnTree = true; // the fall sound may start (once per life)
    platform::EventInstance treeBurnSound;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine BurningTree();

private:
    void SetFire(bool on);
    WorldReset reset_;
};
