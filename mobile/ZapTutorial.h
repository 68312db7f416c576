#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

// Shows the zap button and its prompt when the hero enters; "Zap" held completes it.
class ZapTutorial : public TutorialZone {
public:
    Ref<GameObject> zapBtnObj;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnUpdate() override;
};

} // namespace Zorvik
