#pragma once
#include "platform/Prelude.h"

// The hero's ragdoll maker. A placeholder: fields only; no behaviour yet.
class Entity : public Behaviour {
public:
    Ref<GameObject> ragdoll;
    Ref<GameObject> player;
    bool isCreated = false;
    Vector3 instPos;
    bool crowGrab = false;
};
