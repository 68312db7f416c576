#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// The phone's back-key watcher: "Cancel" going down while it is on opens `promptObj` and turns it off
// until the dialog closes or toggle(true). The title and the pause menu switch it around their screens.
class DetectEscapeKey : public Behaviour {
public:
    Ref<GameObject> promptObj;
    bool _canDetect = true;

    void OnUpdate() override;
    void toggle(bool turnOn);
    // Turns the watcher on again, whatever the dialog's answer.
    void onPromptClosed(bool confirmed);
};

} // namespace Zorvik
