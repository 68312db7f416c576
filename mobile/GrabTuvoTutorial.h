#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

// Where the hero meets the dog: entering stores the meeting, shows the dog's button group, the grab
// button and its prompt; "Tuvodrop" held completes it (the dog in the bag). It stays in the level until
// the chapter 2 card calls playDblJumpTut(), which shows the double-jump prompt 1.5 s later and removes
// the zone.
class GrabTuvoTutorial : public TutorialZone {
public:
    Ref<GameObject> grabBtnObj;
    Ref<GameObject> grpObj;
    Ref<GameObject> dblJumpPromptGroup;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    void OnUpdate() override;
    void playDblJumpTut();
    Routine dblJumpTut();
};

} // namespace Zorvik
