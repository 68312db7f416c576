#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace platform {

// Touch ids for the fingers of touch devices. A finger going down gets the lowest id from 1 on that no
// finger holds (0 is the mouse's), whatever device and finger number the system gives it; its id comes
// free only after the frame in which it went up, so one touch has ended before another begins under it.
class FingerIds {
public:
    static constexpr int kMouse = 0;

    // The finger's id, given now unless it already holds one.
    int Down(int64_t device, int64_t finger);
    // The id the finger holds; none for a finger that never went down.
    std::optional<int> Find(int64_t device, int64_t finger) const;
    // The id the finger held, free again after the next EndFrame; none for a finger that holds none.
    std::optional<int> Up(int64_t device, int64_t finger);
    // The frame is over: the ids of fingers that went up in it come free.
    void EndFrame();
    size_t held() const { return ids_.size(); }

private:
    std::map<std::pair<int64_t, int64_t>, int> ids_;
    std::set<int> taken_;    // held by a finger, or by one that went up this frame
    std::set<int> retiring_; // went up this frame
};

} // namespace platform
