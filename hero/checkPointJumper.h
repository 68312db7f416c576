#pragma once
#include <string>

#include "platform/Prelude.h"

// The buttons of the debug checkpoint selector: start the level at a chosen checkpoint, or go back to
// the title.
class checkPointJumper : public Behaviour {
public:
    void setCheckPoint(const std::string& checkpointName);
    void goBack();
};
