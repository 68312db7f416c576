#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/Prelude.h"

namespace Zorvik {
class AnalyticsDispatcher;
}
enum class DeathCause;

// The death statistics: eight counters by cause (see DeathCause.h), kept in their preference keys and
// mirrored into the saved-game record. Every killer counts its cause, which saves at once: Save also asks
// for a cloud write and reports the increases since the last save as the usage event "GameOver".
class GUIDeaths : public Behaviour {
public:
    int deathFall = 0;
    int deathImpale = 0;
    int deathEaten = 0;
    int deathBird = 0;
    int deathSquash = 0;
    int deathTuvo = 0;
    int deathDrown = 0;
    int deathFire = 0;
    int deathTotal = 0;
    std::string CurrentCheckpoint = "CheckPoint0";
    int _prevDeathFall = 0;
    int _prevDeathImpale = 0;
    int _prevDeathEaten = 0;
    int _prevDeathBird = 0;
    int _prevDeathSquash = 0;
    int _prevDeathTuvo = 0;
    int _prevDeathDrown = 0;
    int _prevDeathFire = 0;
    bool isVisible = false;

    GUIDeaths();
    ~GUIDeaths() override;

    void OnStart() override;
    // One more death of `cause`, saved at once.
    void Count(DeathCause cause);
    void Save();
    void sendCheckpointEvent(std::string_view checkpointName);
    // The index of a checkpoint named "CheckPoint" + digits (+ an optional suffix character). Total: a
    // name without the prefix or without digits gives 0, and a digit run too long for an int saturates.
    static float _getCheckpointIndex(std::string_view name);

    // "record.deathFall" ... "record.deathFire": the saved-game record's mirror of a counter, for watches.
    bool ReadExtra(std::string_view path, platform::Json& out) const override;

private:
    void SendGameOver();
    void RememberCounters();
    int SumCounters() const;
    std::unique_ptr<Zorvik::AnalyticsDispatcher> _analytics;
};
