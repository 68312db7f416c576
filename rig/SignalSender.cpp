#include "rig/SignalSender.h"

namespace TwinStick {

void SignalSender::SendSignals(Behaviour& sender) {
    if (hasFired && onlyOnce) return;
    // A copy: a delivery's first step runs inside StartRoutine, and what it reaches may change the list.
    const std::vector<ReceiverItem> entries = receivers;
    for (const ReceiverItem& entry : entries)
        sender.StartRoutine(entry.SendWithDelay(sender));
    hasFired = true;
}

} // namespace TwinStick
