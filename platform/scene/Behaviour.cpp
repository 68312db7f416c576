/*
 * Runs a behaviour's game callbacks inside Guard and forwards its routine calls to the current
 * life cycle's runner, with itself as the owner. The StartRoutine overloads end in the one that
 * takes a name and a routine, which decides whether starting is allowed.
 */
#include "platform/scene/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/RoutineRunner.h"

namespace platform {

namespace {
RoutineRunner& Routines() {
    return Lifecycle::Current().routines();
}
} // namespace

Behaviour::~Behaviour() = default;

void Behaviour::Attached() {
    Guard(this, "creation", [&] { OnCreated(); });
}

void Behaviour::LiveChanged(bool live) {
    if (live) {
        Guard(this, "enable", [&] { OnEnabled(); });
    } else {
        Guard(this, "disable", [&] { OnDisabled(); });
        // Disabling a behaviour leaves its routines running; removing it ends them (deactivation is
        // handled by the life cycle, also for behaviours that were already disabled).
        if (isRemoving()) Routines().StopAll(*this);
    }
}

void Behaviour::Detached() {
    Guard(this, "removal", [&] { OnRemoved(); });
    // Needed besides the stop in LiveChanged: a behaviour that was already disabled sees no live
    // change at removal, so its routines are ended here.
    Routines().StopAll(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return StartRoutine("", std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine routine) {
    // Tests the object and not the behaviour's own enabled flag, so a disabled behaviour on an
    // active object may still start routines.
    if (!gameObject().activeInHierarchy() || isRemoving()) {
        Debug::Error("Routine \"" + std::string(name) + "\" couldn't be started: \"" + gameObject().name +
                         "\" is inactive",
                     this);
        return {};
    }
    return Routines().Start(*this, std::string(name), std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name) {
    const TypeInfo* t = Type();
    // Null both for a type that isn't registered and for an unknown routine name.
    const auto* factory = t ? t->FindRoutine(name) : nullptr;
    if (!factory) {
        Debug::Error("No routine \"" + std::string(name) + "\" on " + DisplayName(), this);
        return {};
    }
    // The routine is created before the activity check; if that refuses it, it is dropped without
    // being started.
    return StartRoutine(name, (*factory)(*this));
}

void Behaviour::StopRoutine(std::string_view name) {
    Routines().Stop(*this, name);
}
void Behaviour::StopRoutine(RoutineHandle handle) {
    Routines().Stop(*this, handle);
}
void Behaviour::StopAllRoutines() {
    Routines().StopAll(*this);
}
bool Behaviour::IsRunning(RoutineHandle handle) const {
    return Routines().IsRunning(handle);
}
int Behaviour::RunningCount(std::string_view name) const {
    return Routines().RunningCount(*this, name);
}

} // namespace platform
