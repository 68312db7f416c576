#pragma once
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// Shows a chapter card 1.5 s after the hero arrives in its volume with the dog in the bag; the card then
// stays shown.
class checkTuvo : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> chapterIntro;

    void OnCreated() override;
    void OnTriggerHold(platform::Collider& other) override;
    Routine ShowCard();
};
