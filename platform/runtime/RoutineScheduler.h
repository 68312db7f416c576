#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/scene/Routine.h"
#include "platform/scene/RoutineRunner.h"

namespace platform {

// The running routines of one engine, resumed by the frame loop when their waits end.
class RoutineScheduler final : public RoutineRunner {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, std::string name, Routine routine) override;
    void Stop(Behaviour& owner, std::string_view name) override;
    void Stop(Behaviour& owner, RoutineHandle handle) override;
    void StopAll(Behaviour& owner) override;
    bool IsRunning(RoutineHandle handle) const override;
    int RunningCount(const Behaviour& owner, std::string_view name) const override;

    // Resumes the routines whose wait ends in this pass: Step after a physics step (step waits),
    // Seconds after the frame's per-frame calls (seconds, frames and conditions).
    void Resume(RoutineWait::Kind pass);
    // Resumes routines waiting on a condition that now holds (a completed asynchronous load).
    void ResumeReadyPredicates();
    // Forgets the stopped routines, unless the list is being walked.
    void Prune();
    void Clear();

private:
    struct Entry;
    bool Drive(Entry& entry);
    bool WaitHolds(Entry& entry, const RoutineWait& wait);
    void Fail(Entry& entry, std::exception_ptr error);

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> routines_;
    uint64_t counter_ = 0;
    int walk_ = 0;
};

} // namespace platform
