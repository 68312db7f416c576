#pragma once
#include "platform/Prelude.h"

// The floating movement stick: on the movement stick's container, it shows knob and base and centres the
// container under a first touch that begins on the left half of the screen, and hides them when that
// touch ends.
class followTouchPos : public Behaviour {
public:
    Ref<GameObject> JoystickBase;
    Ref<GameObject> Stick;
    float refX = 0; // the canvas's reference width
    float refY = 0; // and height

    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool shown);
};
