#pragma once
#include "platform/Prelude.h"

// A small door and its counterweight that slide while the bridge's deck moves: the door down and the
// weight up while it lowers.
class smallDoor : public Behaviour {
public:
    Ref<GameObject> myParent; // the bridge
    float speed = 0;          // units per second
    Ref<GameObject> theDoor;
    Ref<GameObject> theWeight;

    void OnUpdate() override;
};
