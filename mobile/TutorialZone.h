#pragma once
#include <initializer_list>

#include "mobile/PulsateEffect.h"
#include "mobile/SavedGameData.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
}
class lifeControl;

namespace Zorvik {

// What the tutorial zones share: the prompt and its highlight, the running flag, and the steps every zone
// takes in its own order (remove itself when its key is stored, reveal its control, put its prompt away,
// complete). Each zone registers only the fields its own row uses.
class TutorialZone : public Behaviour {
public:
    Ref<GameObject> promptGroup;
    Ref<PulsateEffect> pulsate;
    bool _inTutorial = false;

protected:
    using RecordFlag = bool SavedGameData::Fields::*;

    // Only 1 counts as done; a missing key, 0 or 2 leave the zone due.
    static bool keyDone(const char* key);
    // Deactivates the zone's object when its key is stored; true when it did.
    bool removeWhenDone(const char* key);
    // A collider tagged "Player".
    static bool isHero(const platform::Collider& other);
    // The hero's life controller, for the respawn blackout.
    static Ref<::lifeControl> findLifeControl();
    static bool blackout(const Ref<::lifeControl>& life);

    // Shows the control and the prompt, starts the highlight, runs the zone and its per-frame work.
    void reveal(const Ref<GameObject>& control);
    // Stops the highlight and hides the prompt.
    void hidePrompt();
    // The prompt away without completing: not running, per-frame work off; the control stays shown.
    void setAside();
    // The prompt away, the zone's object deactivated and its key stored; the record flags set and the
    // sync flag raised when there are any.
    void complete(const char* key, std::initializer_list<RecordFlag> flags = {});

    static void startHighlight(const Ref<PulsateEffect>& p);
    static void stopHighlight(const Ref<PulsateEffect>& p);
    static void storeProgress(const char* key, std::initializer_list<RecordFlag> flags);
};

} // namespace Zorvik
