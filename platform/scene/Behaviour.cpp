#include "platform/scene/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"

namespace platform {

Behaviour::~Behaviour() = default;

void Behaviour::Attached() {
    Engine::Guard(this, "creation", [&] { OnCreated(); });
}

void Behaviour::LiveChanged(bool live) {
    if (live) {
        Engine::Guard(this, "enable", [&] { OnEnabled(); });
    } else {
        Engine::Guard(this, "disable", [&] { OnDisabled(); });
        // Disabling a behaviour leaves its routines running; removing it ends them (deactivation is
        // handled by the engine, also for behaviours that were already disabled).
        if (isRemoving()) Engine::Current().StopRoutinesOf(*this);
    }
}

void Behaviour::Detached() {
    Engine::Guard(this, "removal", [&] { OnRemoved(); });
    Engine::Current().StopRoutinesOf(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return StartRoutine("", std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine routine) {
    if (!gameObject().activeInHierarchy() || isRemoving()) {
        Debug::Error("Routine \"" + std::string(name) + "\" couldn't be started: \"" + gameObject().name +
                         "\" is inactive",
                     this);
        return {};
    }
    return Engine::Current().StartRoutine(*this, std::string(name), std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name) {
    const TypeInfo* t = Type();
    const auto* factory = t ? t->FindRoutine(name) : nullptr;
    if (!factory) {
        Debug::Error("No routine \"" + std::string(name) + "\" on " + DisplayName(), this);
        return {};
    }
    return StartRoutine(name, (*factory)(*this));
}

void Behaviour::StopRoutine(std::string_view name) {
    Engine::Current().StopRoutines(*this, name);
}
void Behaviour::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(*this, handle);
}
void Behaviour::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(*this);
}
bool Behaviour::IsRunning(RoutineHandle handle) const {
    return Engine::Current().IsRunning(handle);
}
int Behaviour::RunningCount(std::string_view name) const {
    return Engine::Current().RunningCount(*this, name);
}

} // namespace platform
