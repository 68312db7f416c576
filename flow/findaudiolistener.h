#pragma once
#include "platform/Prelude.h"

// A debug aid: names every audio listener of the scene in the log at start.
class findaudiolistener : public Behaviour {
public:
    void OnStart() override;
};
