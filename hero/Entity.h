#pragma once
#include "platform/Prelude.h"

// The hero's ragdoll maker. For now it only holds its fields; the ragdoll is grown by a later change.
class Entity : public Behaviour {
public:
    Ref<GameObject> ragdoll;
    Ref<GameObject> player;
    bool isCreated = false;
    Vector3 instPos;
    bool crowGrab = false;
};
