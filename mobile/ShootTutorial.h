#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

// Shows the shoot button, its prompt and highlight when the hero enters; pushing the aiming stick beyond
// 0.2 of its range completes it. The respawn blackout puts the prompt away until the next entry.
class ShootTutorial : public TutorialZone {
public:
    Ref<GameObject> shootBtnObj;
    Ref<lifeControl> _lifeControl;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnUpdate() override;
};

} // namespace Zorvik
