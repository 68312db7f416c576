/*
 * Waits out an entry's delay and only then looks up the receiver, sending it the message or
 * logging a warning in the sender's name when it has gone.
 */
#include "rig/ReceiverItem.h"

#include "platform/core/TypeRegistry.h"

namespace TwinStick {

namespace {
void DeliverNow(const ReceiverItem& item, const Ref<Behaviour>& sender) {
    if (GameObject* target = item.receiver.get()) {
        target->SendMessage(item.action);
        return;
    }
    Behaviour* from = sender.get();
    // With the sender gone too, there is no object left to name in the warning, so the signal is
    // dropped silently.
    if (!from) return;
    const platform::TypeInfo* type = from->Type();
    Debug::Warning("No receiver of signal \"" + item.action + "\" on object " + from->gameObject().name +
                       " (" + (type ? type->name : std::string("?")) + ")",
                   from);
}

} // namespace

Routine ReceiverItem::Deliver(ReceiverItem item, Ref<Behaviour> sender) const {
    co_await WaitSeconds(item.delay);
    DeliverNow(item, sender);
}

Routine ReceiverItem::SendWithDelay(Behaviour& sender) const {
    return Deliver(*this, Ref<Behaviour>(sender));
}

} // namespace TwinStick
