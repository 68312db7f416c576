#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

// Shows the jump button and its prompt when the hero enters; "Jump" held completes it. The respawn
// blackout puts the prompt away until the next entry.
class JumpTutorial : public TutorialZone {
public:
    Ref<GameObject> jumpBtnObj;
    Ref<lifeControl> _lifeControl;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnUpdate() override;
};

} // namespace Zorvik
