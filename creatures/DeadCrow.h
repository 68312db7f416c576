#pragma once
#include "platform/Prelude.h"

// The older generation's shot crow body: pushed away from the hero and tumbling for a moment, with one
// death call, and gone while the older fader is black.
class DeadCrow : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> screenfader;
    bool push = true;
    bool rotate = true;

    void OnStart() override;
    void OnUpdate() override;
    Routine Force();
};
