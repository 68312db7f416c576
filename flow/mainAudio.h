#pragma once
#include "platform/Prelude.h"

// The sound data holder on "SoundBox": footstep objects and the surface and silence flags that wind
// zones, pulled crates and footstep surface zones write. Nothing reads the flags.
class mainAudio : public Behaviour {
public:
    Ref<GameObject> footSteps;
    Ref<GameObject> footStepsWood;
    Ref<GameObject> footStepsMetal;
    Ref<GameObject> meetsisterTheme;
    Ref<GameObject> player;
    bool stopFootsteps = false;
    bool metalsteps = false;
    bool woodsteps = false;
};
