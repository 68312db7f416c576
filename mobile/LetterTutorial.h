#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

// Shows the letter button, its prompt and highlight while the hero is inside; "Letter" held completes
// it. Leaving hides the button and the prompt again.
class LetterTutorial : public TutorialZone {
public:
    Ref<GameObject> letterBtnObj;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    void OnUpdate() override;
};

} // namespace Zorvik
