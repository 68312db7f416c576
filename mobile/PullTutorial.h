#pragma once
#include "mobile/HubTutorialZone.h"

namespace Zorvik {

// Waits on the hub's big-box slot: the pull tutorial.
class PullTutorial : public HubTutorialZone {
protected:
    int slot() const override;
    const char* key() const override;
};

} // namespace Zorvik
