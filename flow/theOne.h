#pragma once
#include "platform/Prelude.h"

// While `muteAllMusic` is set, plays the stop-all event at itself in every frame.
class theOne : public Behaviour {
public:
    bool muteAllMusic = false;
    bool readyToLaunch = false; // no behaviour

    void OnUpdate() override;
};
