#pragma once
#include "platform/Prelude.h"

// The hero's three input locks. Any component may set them; the movement, gun and dog components obey
// them and the respawn blackout clears them.
class playerStopper : public Behaviour {
public:
    bool disableInput = false;
    bool disableJump = false;
    bool disableShoot = false;
};
