/*
 * Keeps the per-phase lists that the frame loop walks. Behaviours wait in one shared list until
 * Join sorts them into their phases; DropRemoved must run before removed objects are freed.
 */
#include "platform/runtime/Dispatch.h"

#include <algorithm>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {

void DispatchLists::Join() {
    if (joining_.empty()) return;
    std::stable_sort(joining_.begin(), joining_.end(), DispatchBefore);
    for (unsigned p = 0; p < kDispatchPhaseCount; ++p) {
        const unsigned bit = PhaseBit(static_cast<DispatchPhase>(p));
        auto& list = phases_[p];
        size_t mid = list.size();
        for (Behaviour* b : joining_) {
            const TypeInfo* t = b->Type();
            // A behaviour without type information joins every phase.
            if (!t || (t->callbackMask & bit)) list.push_back(b);
        }
        // Both halves are already sorted, so merging suffices; on ties, earlier members stay
        // ahead.
        std::inplace_merge(list.begin(), list.begin() + static_cast<long>(mid), list.end(), DispatchBefore);
    }
    joining_.clear();
}

void DispatchLists::DropRemoved() {
    auto gone = [](const Behaviour* b) { return b->isRemoving() || b->gameObject().isRemoving(); };
    for (auto& list : phases_)
        std::erase_if(list, gone);
    std::erase_if(joining_, gone);
}

void DispatchLists::Clear() {
    for (auto& list : phases_)
        list.clear();
    joining_.clear();
}

} // namespace platform
