#pragma once
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// The carrying platform: while the hero's body touches it he becomes its child and rides with it; when
// he leaves, jumps or pushes the stick fully, he goes back under "Z_MAINS". A holder that accepts crates
// does the same with its crate, and a holder on a crate hands the hero over while its lift carries it.
class platformHolder : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> zMains;
    bool playerIsMine = false;
    Ref<GameObject> myCrate;
    bool acceptsCrates = false;
    bool crateIsMine = false;
    bool isCrate = false;
    Ref<GameObject> myLift;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactHold(const platform::Contact& contact) override;
    void OnContactEnd(const platform::Contact& contact) override;
};
