#include "flow/deathNumDisplay.h"

#include <array>
#include <string>

#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "mobile/SavedGameData.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"

PLATFORM_REGISTER(deathNumDisplay, platform::Behaviour, FIELDS(deathNums, deathScript), METHODS(updateCount))

void deathNumDisplay::updateCount() {
    // The stored counters, not the running total, and in the tally's own order.
    static constexpr std::array<DeathCause, 8> kOrder{
        DeathCause::Impale, DeathCause::Tuvo, DeathCause::Eaten, DeathCause::Squash,
        DeathCause::Drown,  DeathCause::Fall, DeathCause::Bird,  DeathCause::Fire};
    if (deathNums.size() < kOrder.size())
        Debug::Error("deathNumDisplay: " + std::to_string(deathNums.size()) + " of the tally's " +
                         std::to_string(kOrder.size()) + " texts are set; the others stay empty",
                     this);
    for (size_t i = 0; i < kOrder.size() && i < deathNums.size(); ++i) {
        if (!deathNums[i]) {
            Debug::Error("deathNumDisplay: the tally's text " + std::to_string(i + 1) + " is missing", this);
            continue;
        }
        // The keys are outside input: shown as the death statistics would count them.
        deathNums[i]->text = std::to_string(
            Zorvik::SavedGameData::boundedCounter(platform::Preferences::GetInt(CounterOf(kOrder[i]).key)));
    }
}
