/*
 * Ties each death cause to its preference key, two GUIDeaths members, record field and analytics
 * key. Callers can loop over kDeathCounters or fetch one row with CounterOf, then reach the counts
 * through the member pointers without a switch.
 */
#include "hero/DeathCause.h"

#include "hero/GUIDeaths.h"
#include "mobile/AnalyticsKeys.h"

namespace {
using G = GUIDeaths;
using R = Zorvik::SavedGameData::Fields;
using K = Zorvik::AnalyticsKeys;

constexpr std::array<DeathCounter, 8> kTable = {{
    {DeathCause::Fall, "deathFall", &G::deathFall, &G::_prevDeathFall, &R::deathFall, K::CoDFall},
    {DeathCause::Impale, "deathImpale", &G::deathImpale, &G::_prevDeathImpale, &R::deathImpale, K::CoDImpale},
    {DeathCause::Eaten, "deathEaten", &G::deathEaten, &G::_prevDeathEaten, &R::deathEaten, K::CoDEaten},
    {DeathCause::Bird, "deathBird", &G::deathBird, &G::_prevDeathBird, &R::deathBird, K::CoDBird},
    {DeathCause::Squash, "deathSquash", &G::deathSquash, &G::_prevDeathSquash, &R::deathSquash, K::CoDSquash},
    {DeathCause::Tuvo, "deathTuvo", &G::deathTuvo, &G::_prevDeathTuvo, &R::deathTuvo, K::CoDTuvo},
    {DeathCause::Drown, "deathDrown", &G::deathDrown, &G::_prevDeathDrown, &R::deathDrown, K::CoDDrown},
    {DeathCause::Fire, "deathFire", &G::deathFire, &G::_prevDeathFire, &R::deathFire, K::CoDFire},
}};

// Each cause sits at its own index, so CounterOf needs no search.
static_assert([] {
    // A misplaced row stops the build: Eaten has value 2, so at index 1 the comparison fails.
    for (size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<size_t>(kTable[i].cause) != i) return false;
    return true;
}());

} // namespace

const std::array<DeathCounter, 8> kDeathCounters = kTable;

// Indexes directly, so cause must be one of the enum's eight values; Bird, value 3, gives the
// fourth row.
const DeathCounter& CounterOf(DeathCause cause) {
    return kDeathCounters[static_cast<size_t>(cause)];
}
