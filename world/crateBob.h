#pragma once
#include "platform/Prelude.h"

// A crate that bobs between two markers, leaving each slowly and speeding up away from it, tilted one way
// going down and the other going up.
class crateBob : public Behaviour {
public:
    bool goUp = false;
    bool goDown = true;
    Ref<GameObject> topPos;
    Ref<GameObject> bottomPos;
    Ref<GameObject> crate;

    void OnUpdate() override;
};
