/*
 * Counts the hero's deaths by cause and carries the counts to the preferences, the saved-game
 * record and the usage events. The loops walk the kDeathCounters table, whose rows tie a counter
 * to its key, its record field, its analytics key and its value at the last save. A death enters
 * through Count, which calls Save. Save bounds the counters, stores them, requests a sync, sends
 * the event and then moves the baseline. OnStart must have set that baseline first, or loaded
 * deaths would be reported as new.
 */
#include "hero/GUIDeaths.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "hero/DeathCause.h"
#include "mobile/AnalyticsDispatcher.h"
#include "mobile/AnalyticsKeys.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/SavedGameData.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(GUIDeaths, platform::Behaviour,
                  FIELDS(deathFall, deathImpale, deathEaten, deathBird, deathSquash, deathTuvo, deathDrown,
                         deathFire, deathTotal, CurrentCheckpoint, _prevDeathFall, _prevDeathImpale,
                         _prevDeathEaten, _prevDeathBird, _prevDeathSquash, _prevDeathTuvo, _prevDeathDrown,
                         _prevDeathFire, isVisible),
                  METHODS(Save))

using platform::Preferences;

GUIDeaths::GUIDeaths() = default;
GUIDeaths::~GUIDeaths() = default;

void GUIDeaths::OnStart() {
    isVisible = false;
    const int canload = Preferences::GetInt("canload");
    // Any value other than 1 or 0 leaves the counters as the scene set them.
    if (canload == 1) {
        // The keys are outside input: a tampered one must not push a counter past what it can count.
        for (const DeathCounter& c : kDeathCounters)
            this->*c.counter = Zorvik::SavedGameData::boundedCounter(Preferences::GetInt(c.key));
    } else if (canload == 0) {
        for (const DeathCounter& c : kDeathCounters)
            this->*c.counter = 0;
    }
    deathTotal = SumCounters();
    CurrentCheckpoint = "CheckPoint0";
    // The baseline starts at the loaded counts, so the first event reports just the deaths of this
    // run.
    RememberCounters();
    if (!_analytics) _analytics = std::make_unique<Zorvik::AnalyticsDispatcher>();
}

void GUIDeaths::RememberCounters() {
    for (const DeathCounter& c : kDeathCounters)
        this->*c.atLastSave = this->*c.counter;
}

int GUIDeaths::SumCounters() const {
    // Each counter bounded first, so the total never wraps and never goes below zero: the ending's
    // fewest-deaths challenge reads it.
    int64_t sum = 0;
    for (const DeathCounter& c : kDeathCounters)
        sum += Zorvik::SavedGameData::boundedCounter(this->*c.counter);
    return static_cast<int>(sum);
}

void GUIDeaths::Count(DeathCause cause) {
    // Bounded as it is counted: a scene value at the int's top must not wrap round to a negative count.
    int& n = this->*CounterOf(cause).counter;
    // The sum is made in 64 bits because adding 1 to a full int would overflow before
    // boundedCounter could cap it.
    n = Zorvik::SavedGameData::boundedCounter(int64_t(n) + 1);
    Save();
}

void GUIDeaths::Save() {
    // Counters saturate at the record's maximum, so the record stays one every device accepts.
    for (const DeathCounter& c : kDeathCounters)
        this->*c.counter = Zorvik::SavedGameData::boundedCounter(this->*c.counter);
    for (const DeathCounter& c : kDeathCounters)
        Preferences::SetInt(c.key, this->*c.counter);
    deathTotal = SumCounters();
    Zorvik::SavedGameData::Fields& record = Zorvik::SavedGameData::fields();
    for (const DeathCounter& c : kDeathCounters)
        record.*c.record = this->*c.counter;
    Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
    // The event must go out before RememberCounters, which sets the baseline equal to the counters
    // and would leave no rise to report.
    SendGameOver();
    RememberCounters();
}

void GUIDeaths::SendGameOver() {
    if (!_analytics) _analytics = std::make_unique<Zorvik::AnalyticsDispatcher>();
    using K = Zorvik::AnalyticsKeys;
    _analytics->beginEvent(K::GameOverEvent);
    // A counter at 7 that stood at 5 on the last save sends 2. Causes without a rise are left out
    // of the event, and the subtraction in 64 bits cannot overflow.
    for (const DeathCounter& c : kDeathCounters)
        if (const int64_t rise = int64_t(this->*c.counter) - this->*c.atLastSave; rise > 0)
            _analytics->addEventData(c.analyticsKey, int32_t(std::min<int64_t>(rise, INT32_MAX)));
    _analytics->addEventData(K::CheckpointName, std::string_view(CurrentCheckpoint));
    _analytics->addEventData(K::CheckpointIndex, _getCheckpointIndex(CurrentCheckpoint));
    _analytics->endEvent();
}

void GUIDeaths::sendCheckpointEvent(std::string_view checkpointName) {
    if (!_analytics) _analytics = std::make_unique<Zorvik::AnalyticsDispatcher>();
    using K = Zorvik::AnalyticsKeys;
    _analytics->beginEvent(K::CheckpointEvent);
    _analytics->addEventData(K::CheckpointName, checkpointName);
    _analytics->addEventData(K::CheckpointIndex, _getCheckpointIndex(checkpointName));
    _analytics->endEvent();
}

// "CheckPoint12b" gives 12 from the digits plus 98/256 for the "b", about 12.383, so suffixed
// checkpoints sort between 12 and 13. Only the first suffix character counts.
float GUIDeaths::_getCheckpointIndex(std::string_view name) {
    constexpr std::string_view prefix = "CheckPoint";
    const size_t at = name.find(prefix);
    if (at == std::string_view::npos) return 0;
    const std::string_view rest = name.substr(at + prefix.size());
    size_t n = 0;
    long long index = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
        // Growth stops once the index has passed INT_MAX, so the long long cannot overflow, while
        // the loop still walks on to find the suffix.
        if (index <= INT_MAX) index = index * 10 + (rest[n] - '0');
        ++n;
    }
    if (n == 0) return 0;
    if (index > INT_MAX) index = INT_MAX;
    float result = float(index);
    if (n < rest.size()) result += float(static_cast<unsigned char>(rest[n])) / 256.f;
    return result;
}

bool GUIDeaths::ReadExtra(std::string_view path, platform::Json& out) const {
    constexpr std::string_view prefix = "record.";
    // The part after "record." must equal a counter's key exactly; any other path goes on to the
    // base class.
    if (path.starts_with(prefix))
        for (const DeathCounter& c : kDeathCounters)
            if (path.substr(prefix.size()) == c.key) {
                out = Zorvik::SavedGameData::fields().*c.record;
                return true;
            }
    return Behaviour::ReadExtra(path, out);
}
