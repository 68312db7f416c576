#pragma once

namespace Zorvik {

// Event and key names of the usage events; the drowning key keeps its historical spelling, as the
// analytics dashboards know it.
class AnalyticsKeys {
public:
    static constexpr const char* GameOverEvent = "GameOver";
    static constexpr const char* CheckpointEvent = "Checkpoint";
    static constexpr const char* CoDFall = "DeathByFalling";
    static constexpr const char* CoDImpale = "DeathByImpaling";
    static constexpr const char* CoDEaten = "DeathByEaten";
    static constexpr const char* CoDBird = "DeathByBird";
    static constexpr const char* CoDSquash = "DeathBySquashing";
    static constexpr const char* CoDTuvo = "DeathByKillingTuvo";
    static constexpr const char* CoDDrown = "DeathByDrowing";
    static constexpr const char* CoDFire = "DeathByFire";
    static constexpr const char* CheckpointName = "CheckpointName";
    static constexpr const char* CheckpointIndex = "CheckpointIndex";
};

} // namespace Zorvik
