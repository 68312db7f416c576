#pragma once
#include "platform/scene/Component.h"

namespace platform {

// The per-frame callbacks the frame loop walks, in frame order. A behaviour is walked only in the phases
// whose callback its type overrides.
enum class DispatchPhase : unsigned { Step, Update, LateUpdate, Gui };
inline constexpr unsigned kDispatchPhaseCount = 4;

constexpr unsigned PhaseBit(DispatchPhase phase) {
    return 1u << static_cast<unsigned>(phase);
}

// The callback's name in error reports.
constexpr const char* PhaseCallbackName(DispatchPhase phase) {
    switch (phase) {
    case DispatchPhase::Step:
        return "step";
    case DispatchPhase::Update:
        return "update";
    case DispatchPhase::LateUpdate:
        return "late update";
    case DispatchPhase::Gui:
        return "gui";
    }
    return "?";
}

// Within a phase, and for every other walk that reaches gameplay: by execution order, then creation.
inline bool DispatchBefore(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->creationIndex() < b->creationIndex();
}

} // namespace platform
