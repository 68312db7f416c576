#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

class MsgDispatcher;

// Entering shows the first prompt and waits on the hub's slot for anything levitated but a big box; the
// gun levitating something completes it, then shows the second and the third prompt 3 s each. The
// respawn blackout puts the first prompt away once; later entries show it again but no longer hide it.
class LevitateTutorial : public TutorialZone {
public:
    Ref<GameObject> firstGroup;
    Ref<GameObject> secondGroup;
    Ref<GameObject> thirdGroup;
    Ref<MsgDispatcher> events;
    Ref<lifeControl> _lifeControl;
    bool _completed = false;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnUpdate() override;
    void OnRemoved() override;
    Routine _showSecondGroup();
    Routine _showThirdGroup();

private:
    void onLevitated(GameObject* levitated, GameObject* unused);
};

} // namespace Zorvik
