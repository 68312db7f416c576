#include "hero/GUIDeaths.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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
    if (canload == 1) {
        // The keys are outside input: a tampered one must not push a counter past what it can count.
        auto stored = [](const char* key) {
            return Zorvik::SavedGameData::boundedCounter(Preferences::GetInt(key));
        };
        deathFall = stored("deathFall");
        deathImpale = stored("deathImpale");
        deathEaten = stored("deathEaten");
        deathBird = stored("deathBird");
        deathSquash = stored("deathSquash");
        deathTuvo = stored("deathTuvo");
        deathDrown = stored("deathDrown");
        deathFire = stored("deathFire");
    } else if (canload == 0) {
        deathFall = deathImpale = deathEaten = deathBird = deathSquash = deathTuvo = deathDrown = deathFire =
            0;
    }
    deathTotal = SumCounters();
    CurrentCheckpoint = "CheckPoint0";
    RememberCounters();
    if (!_analytics) _analytics = std::make_unique<Zorvik::AnalyticsDispatcher>();
}

void GUIDeaths::RememberCounters() {
    _prevDeathFall = deathFall;
    _prevDeathImpale = deathImpale;
    _prevDeathEaten = deathEaten;
    _prevDeathBird = deathBird;
    _prevDeathSquash = deathSquash;
    _prevDeathTuvo = deathTuvo;
    _prevDeathDrown = deathDrown;
    _prevDeathFire = deathFire;
}

int GUIDeaths::SumCounters() const {
    // Each counter bounded first, so the total never wraps and never goes below zero: the ending's
    // fewest-deaths challenge reads it.
    int64_t sum = 0;
    for (int c :
         {deathFall, deathImpale, deathEaten, deathBird, deathSquash, deathTuvo, deathDrown, deathFire})
        sum += Zorvik::SavedGameData::boundedCounter(c);
    return static_cast<int>(sum);
}

void GUIDeaths::Save() {
    // Counters saturate at the record's maximum, so the record stays one every device accepts.
    for (int* c : {&deathFall, &deathImpale, &deathEaten, &deathBird, &deathSquash, &deathTuvo, &deathDrown,
                   &deathFire})
        *c = Zorvik::SavedGameData::boundedCounter(*c);
    Preferences::SetInt("deathFall", deathFall);
    Preferences::SetInt("deathImpale", deathImpale);
    Preferences::SetInt("deathEaten", deathEaten);
    Preferences::SetInt("deathBird", deathBird);
    Preferences::SetInt("deathSquash", deathSquash);
    Preferences::SetInt("deathTuvo", deathTuvo);
    Preferences::SetInt("deathDrown", deathDrown);
    Preferences::SetInt("deathFire", deathFire);
    deathTotal = SumCounters();
    Zorvik::SavedGameData::Fields& record = Zorvik::SavedGameData::fields();
    record.deathFall = deathFall;
    record.deathImpale = deathImpale;
    record.deathEaten = deathEaten;
    record.deathBird = deathBird;
    record.deathSquash = deathSquash;
    record.deathTuvo = deathTuvo;
    record.deathDrown = deathDrown;
    record.deathFire = deathFire;
    Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
    SendGameOver();
    RememberCounters();
}

void GUIDeaths::SendGameOver() {
    if (!_analytics) _analytics = std::make_unique<Zorvik::AnalyticsDispatcher>();
    using K = Zorvik::AnalyticsKeys;
    _analytics->beginEvent(K::GameOverEvent);
    const struct {
        const char* key;
        int now, before;
    } causes[] = {
        {K::CoDFall, deathFall, _prevDeathFall},       {K::CoDImpale, deathImpale, _prevDeathImpale},
        {K::CoDEaten, deathEaten, _prevDeathEaten},    {K::CoDBird, deathBird, _prevDeathBird},
        {K::CoDSquash, deathSquash, _prevDeathSquash}, {K::CoDTuvo, deathTuvo, _prevDeathTuvo},
        {K::CoDDrown, deathDrown, _prevDeathDrown},    {K::CoDFire, deathFire, _prevDeathFire}};
    for (const auto& c : causes)
        if (const int64_t rise = int64_t(c.now) - c.before; rise > 0)
            _analytics->addEventData(c.key, int32_t(std::min<int64_t>(rise, INT32_MAX)));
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

float GUIDeaths::_getCheckpointIndex(std::string_view name) {
    constexpr std::string_view prefix = "CheckPoint";
    const size_t at = name.find(prefix);
    if (at == std::string_view::npos) return 0;
    const std::string_view rest = name.substr(at + prefix.size());
    size_t n = 0;
    long long index = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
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
    const Zorvik::SavedGameData::Fields& record = Zorvik::SavedGameData::fields();
    const struct {
        std::string_view name;
        int32_t value;
    } mirrors[] = {{"record.deathFall", record.deathFall},     {"record.deathImpale", record.deathImpale},
                   {"record.deathEaten", record.deathEaten},   {"record.deathBird", record.deathBird},
                   {"record.deathSquash", record.deathSquash}, {"record.deathTuvo", record.deathTuvo},
                   {"record.deathDrown", record.deathDrown},   {"record.deathFire", record.deathFire}};
    for (const auto& m : mirrors)
        if (path == m.name) {
            out = m.value;
            return true;
        }
    return Behaviour::ReadExtra(path, out);
}
