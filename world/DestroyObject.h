#pragma once
#include <string>

#include "platform/Prelude.h"

// At first activation blows its children apart (each child body pushed away from the object's centre and
// given a random spin), plays its sound and destroys itself after a delay, with its children when
// `destroyChildren` is set; otherwise the children are let go first and stay.
class DestroyObject : public Behaviour {
public:
    std::string destroySound; // a clip, played at the object's position
    float delay = 0;
    bool destroyChildren = false;
    float pushChildAmount = 0;

    void OnStart() override;
};
