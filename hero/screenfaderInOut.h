#pragma once
#include "platform/Prelude.h"

class Health;

// The older fader on "screenfadeInOut". For now it only holds its fields, which the dog controller's
// kill command writes; the kill fade and the damage death are grown by a later change.
class screenfaderInOut : public Behaviour {
public:
    float fadeSpeed = 1.5f;
    float fadeSpeedend = 5;
    Ref<GameObject> player;
    Ref<GameObject> tuvo;
    Ref<Health> health;
    bool isblack = false;
    bool killPlayer = false;
    bool sceneStarting = true;
};
