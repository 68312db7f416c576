#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace Zorvik {

class PulsateEffect;

// The movement tutorial that the intro fall hands over to. For now it only holds its fields and marks
// itself running when started; its stick, prompt, highlight and completion are grown by a later change.
class MoveTutorial : public Behaviour {
public:
    Ref<GameObject> joystickObj;
    Ref<GameObject> promptGroup;
    Ref<PulsateEffect> pulsate;
    std::vector<Ref<GameObject>> btnsToHide;
    bool _inTutorial = false;
    bool _completed = false;

    void startTutorial();
};

} // namespace Zorvik
