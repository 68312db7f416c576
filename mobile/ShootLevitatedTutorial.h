#pragma once
#include "mobile/HubTutorialZone.h"

namespace Zorvik {

// Waits on the hub's slot for anything levitated but a big box: the shoot-levitated tutorial.
class ShootLevitatedTutorial : public HubTutorialZone {
protected:
    int slot() const override;
    const char* key() const override;
};

} // namespace Zorvik
