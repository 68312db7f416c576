#pragma once
#include <string>

#include "platform/Prelude.h"

// The magnet puzzle safe's hit flag. For now it only holds its fields; the hit and its reset are grown by
// a later change.
class wolfSafeHit : public Behaviour {
public:
    bool wolfGotHit = false;
    bool canHitFloor = false;
    bool canHitWolf = true;
    Ref<GameObject> player;
    float velY = 0;
    std::string hitobject;
};
