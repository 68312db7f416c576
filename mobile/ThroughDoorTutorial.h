#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

// Shows the door button, its prompt and highlight when the hero enters; the door control, bound in the
// scene to setCompletion(), completes it, also after the hero has left (it keeps running).
class ThroughDoorTutorial : public TutorialZone {
public:
    Ref<GameObject> doorBtnObj;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    void setCompletion();
};

} // namespace Zorvik
