#pragma once
#include "platform/Prelude.h"

// The ledge wolf's bite volume. A placeholder: the fields the sheep and the wolf read.
class wolfHit : public Behaviour {
public:
    bool hitPlayer = false;
    Ref<GameObject> player;
    bool killPlayer = false;
    bool killSheep = false;
    bool hitSheep = false;
};
