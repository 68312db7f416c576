#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Text;
}
class GUIDeaths;

// The ending's death tally: one text per cause, filled from the stored counters.
class deathNumDisplay : public Behaviour {
public:
    std::vector<Ref<platform::Text>> deathNums;
    Ref<GUIDeaths> deathScript; // unused

    // The eight texts, in the tally's order: impaled, the dog's, eaten, squashed, drowned, fallen, by a
    // bird, burnt.
    void updateCount();
};
