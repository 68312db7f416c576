#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The world reset of a level object without reset code of its own: in every frame of the respawn
// blackout it goes back to its start pose with its body settings, and is held fully frozen until shortly
// after the blackout, when it takes the constraint set of its kind. The kinds are independent flags; a
// touch of "rockresetter" puts it back too.
class reset : public Behaviour {
public:
    bool box = false;
    bool bird = false;
    bool wolf = false;
    bool safe = false;
    bool sheep = false;
    bool defaultobject = true;
    bool usegravity = true;
    bool iskinematic = false;
    Vector3 defPos; // world position at creation
    Quaternion defRot;
    Ref<GameObject> player;
    Ref<GameObject> rockresetter;

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    Routine FreezeBox();
    Routine FreezeObjects();
    Routine FreezeSheep();
    Routine FreezeBirds();
    Routine FreezeSafe();

private:
    // Back to the local pose of creation; with `bodySettings`, gravity and kinematic flag too.
    void RestoreLocal(bool bodySettings);
    void RestoreBody();
    Routine Freeze(int finalMask);
    WorldReset reset_;
    // A child of a moved or turned parent must come back to its place under that parent, which its world
    // position at creation no longer names.
    WorldReset::Pose local_;
};
