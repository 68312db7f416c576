#pragma once
#include "platform/Prelude.h"

// A prop that the device's "Freezit", held near the dog, freezes in place and frees again; free, it
// keeps position x and the turns about y and z frozen.
class freezeBall : public Behaviour {
public:
    Ref<GameObject> tuvo;
    bool frozenstate = false;

    void OnStart() override;
    void OnUpdate() override;
};
