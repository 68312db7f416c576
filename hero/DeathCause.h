#pragma once
#include <array>
#include <cstdint>

#include "mobile/SavedGameData.h"

class GUIDeaths;

// What the hero died of; the death statistics count each cause on its own.
enum class DeathCause { Fall, Impale, Eaten, Bird, Squash, Tuvo, Drown, Fire };

// Where one cause's count is kept: its preference key, the GUIDeaths counter and its value at the last
// save, the saved-game record's mirror, and its key in the usage event "GameOver".
struct DeathCounter {
    DeathCause cause;
    const char* key;
    int GUIDeaths::*counter;
    int GUIDeaths::*atLastSave;
    int32_t Zorvik::SavedGameData::Fields::*record;
    const char* analyticsKey;
};

// Every cause, in record order.
extern const std::array<DeathCounter, 8> kDeathCounters;
const DeathCounter& CounterOf(DeathCause cause);
