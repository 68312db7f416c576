#pragma once
#include <string>

#include "platform/Prelude.h"

namespace TwinStick {

// One receiver of a signal: the object whose components get the named message, after a delay.
struct ReceiverItem {
    Ref<GameObject> receiver;
    std::string action = "OnSignal";
    float delay = 0;

    // One delivery, run as a timed routine of the sender. It works on copies of the entry and of the
    // sender's handle, so the list it came from may change meanwhile, and a receiver destroyed before
    // the delivery is reported, not reached.
    Routine SendWithDelay(Behaviour& sender) const;

private:
    // Works on its parameters alone, never on `this`, which may be gone by then. A member that is not
    // static because clang's sanitizer build can't emit a free or static coroutine ("Cannot represent a
    // difference across sections").
    Routine Deliver(ReceiverItem item, Ref<Behaviour> sender) const;

public:
    static void Reflect(platform::StructFields<ReceiverItem>& f) {
        f("receiver", &ReceiverItem::receiver);
        f("action", &ReceiverItem::action);
        f("delay", &ReceiverItem::delay);
    }
};

} // namespace TwinStick
