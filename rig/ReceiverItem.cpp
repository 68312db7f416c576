#include "rig/ReceiverItem.h"

#include "platform/core/TypeRegistry.h"

namespace TwinStick {

namespace {
Routine Deliver(ReceiverItem item, Ref<Behaviour> sender) {
    co_await WaitSeconds(item.delay);
    if (GameObject* target = item.receiver.get()) {
        target->SendMessage(item.action);
        co_return;
    }
    Behaviour* from = sender.get();
    if (!from) co_return;
    const platform::TypeInfo* type = from->Type();
    Debug::Warning("No receiver of signal \"" + item.action + "\" on object " + from->gameObject().name +
                       " (" + (type ? type->name : std::string("?")) + ")",
                   from);
}
} // namespace

Routine ReceiverItem::SendWithDelay(Behaviour& sender) const {
    return Deliver(*this, Ref<Behaviour>(sender));
}

} // namespace TwinStick
