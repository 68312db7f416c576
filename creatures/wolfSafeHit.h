#pragma once
#include <string>

#include "platform/Prelude.h"

// The magnet puzzle safe's hit flag. A placeholder: fields only; no behaviour yet.
class wolfSafeHit : public Behaviour {
public:
    bool wolfGotHit = false;
    bool canHitFloor = false;
    bool canHitWolf = true;
    Ref<GameObject> player;
    float velY = 0;
    std::string hitobject;
};
