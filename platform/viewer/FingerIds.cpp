/*
 * Hands out small touch ids to fingers, keyed by device and finger number: Up parks an id in
 * retiring_, and EndFrame frees it.
 */
#include "platform/viewer/FingerIds.h"

namespace platform {

int FingerIds::Down(int64_t device, int64_t finger) {
    if (auto held = Find(device, finger)) return *held;
    int id = kMouse + 1;
    // The set is ascending, so the first gap is the lowest free id: with 1, 2 and 4 taken, 3 is
    // given.
    for (int t : taken_) {
        if (t < id) continue;
        if (t > id) break;
        ++id;
    }
    taken_.insert(id);
    ids_[{device, finger}] = id;
    return id;
}

std::optional<int> FingerIds::Find(int64_t device, int64_t finger) const {
    auto it = ids_.find({device, finger});
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> FingerIds::Up(int64_t device, int64_t finger) {
    auto it = ids_.find({device, finger});
    if (it == ids_.end()) return std::nullopt;
    const int id = it->second;
    ids_.erase(it);
    retiring_.insert(id);
    return id;
}

void FingerIds::EndFrame() {
    for (int id : retiring_)
        taken_.erase(id);
    retiring_.clear();
}

} // namespace platform
