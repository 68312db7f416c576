#pragma once
#include <vector>

#include "platform/Prelude.h"
#include "rig/ReceiverItem.h"

namespace TwinStick {

// A named message to a list of receivers, each after its own delay.
struct SignalSender {
    bool onlyOnce = false;
    std::vector<ReceiverItem> receivers;
    bool hasFired = false;

    // Starts one delivery per receiver as a timed routine of `sender`.
    void SendSignals(Behaviour& sender);

    static void Reflect(platform::StructFields<SignalSender>& f) {
        f("onlyOnce", &SignalSender::onlyOnce);
        f("receivers", &SignalSender::receivers);
        f("hasFired", &SignalSender::hasFired);
    }
};

} // namespace TwinStick
