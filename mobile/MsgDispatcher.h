#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "platform/Prelude.h"

namespace Zorvik {

// Ids of the message hub's slots.
struct Messages {
    static constexpr int PulledCrate = 0;     // the gun started to levitate a big box
    static constexpr int LevitatedObject = 1; // the gun started to levitate anything else
};

// The tutorials' message hub on the object named `ObjectName`: four slots, each holding one handler or
// none. Setting a slot replaces its handler; setting none clears it.
class MsgDispatcher : public Behaviour {
public:
    using MsgHandler = std::function<void(GameObject*, GameObject*)>;
    static constexpr std::string_view ObjectName = "MsgDispatcher";
    static constexpr int MAX_HANDLERS = 4;

    // The handler in slot id, or none (also for an id outside 0 to 3).
    MsgHandler Item(int id) const;
    // An id outside 0 to 3 is refused with an error.
    void SetItem(int id, MsgHandler handler);

private:
    std::array<MsgHandler, MAX_HANDLERS> _handlers;
};

} // namespace Zorvik
