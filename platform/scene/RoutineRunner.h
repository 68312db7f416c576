#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Routine.h"

namespace platform {

class Behaviour;

// Runs the timed routines of behaviours. The frame loop's routine scheduler implements it; behaviours
// reach it through the life cycle of their engine.
class RoutineRunner {
public:
    // Runs the routine's first step at once, inside this call.
    virtual RoutineHandle Start(Behaviour& owner, std::string name, Routine routine) = 0;
    virtual void Stop(Behaviour& owner, std::string_view name) = 0;
    virtual void Stop(Behaviour& owner, RoutineHandle handle) = 0;
    virtual void StopAll(Behaviour& owner) = 0;
    virtual bool IsRunning(RoutineHandle handle) const = 0;
    virtual int RunningCount(const Behaviour& owner, std::string_view name) const = 0;

protected:
    ~RoutineRunner() = default;
};

} // namespace platform
