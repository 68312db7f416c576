#pragma once
#include <vector>

#include "mobile/TutorialZone.h"

namespace Zorvik {

// The movement tutorial that the intro fall hands over to: it shows the movement stick and its prompt
// and completes once "Horizontal" reads 0.2 or more either way. While it is due, the buttons of
// `btnsToHide` stay hidden from the level start.
class MoveTutorial : public TutorialZone {
public:
    Ref<GameObject> joystickObj;
    std::vector<Ref<GameObject>> btnsToHide;
    bool _completed = false;

    void OnCreated() override;
    void OnUpdate() override;
    // Ignored while running or once completed.
    void startTutorial();
};

} // namespace Zorvik
