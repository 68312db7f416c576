#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// The phone's back-key watcher: "Cancel" going down while it is on opens `promptObj` and turns it off
// until the dialog closes or toggle(true). The title and the pause menu switch it around their screens.
// It answers only when it was already on at its previous update, so the press that closes a dialog (or
// resumes from the pause) never opens the prompt again, whichever of them updates first.
class DetectEscapeKey : public Behaviour {
public:
    Ref<GameObject> promptObj;
    bool _canDetect = true;

    void OnCreated() override;
    void OnUpdate() override;
    void toggle(bool turnOn);
    // Turns the watcher on again, whatever the dialog's answer.
    void onPromptClosed(bool confirmed);

private:
    bool wasOn_ = true; // `_canDetect` as the previous update left it
};

} // namespace Zorvik
