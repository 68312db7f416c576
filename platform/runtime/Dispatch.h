#pragma once
#include <exception>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/DispatchOrder.h"
#include "platform/scene/Guard.h"

namespace platform {

// The per-frame dispatch lists: started behaviours whose type overrides a phase's callback, one list per
// phase, each in dispatch order.
class DispatchLists {
public:
    // Behaviours started in this frame; they join the lists before the steps.
    std::vector<Behaviour*>& joining() { return joining_; }
    void Join();
    // Calls fn on every behaviour of the phase that has been live since an earlier frame than `frame`.
    template <class Fn> void Run(DispatchPhase phase, int frame, Fn&& fn);
    // Drops the behaviours that are being removed (before they are freed).
    void DropRemoved();
    void Clear();

private:
    std::vector<Behaviour*> phases_[kDispatchPhaseCount];
    std::vector<Behaviour*> joining_;
};

template <class Fn> void DispatchLists::Run(DispatchPhase phase, int frame, Fn&& fn) {
    // Lists change only between phases (joins before the steps, removals at the end of the frame), so the
    // walk can hold the array; behaviours started now wait for the next frame.
    const auto& phaseList = phases_[static_cast<unsigned>(phase)];
    Behaviour* const* list = phaseList.data();
    const size_t n = phaseList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Something activated during this frame is first called in the next.
        if (!b->isLive() || b->liveFrame() >= frame) [[unlikely]]
            continue;
        try {
            fn(b);
        } catch (...) {
            ReportFailure(b, PhaseCallbackName(phase), std::current_exception());
        }
    }
}

} // namespace platform
