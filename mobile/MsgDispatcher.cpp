#include "mobile/MsgDispatcher.h"

PLATFORM_REGISTER(Zorvik::MsgDispatcher, platform::Behaviour)

namespace Zorvik {

MsgDispatcher::MsgHandler MsgDispatcher::Item(int id) const {
    if (id < 0 || id >= MAX_HANDLERS) return nullptr;
    const Slot& s = _handlers[static_cast<size_t>(id)];
    if (s.owned && !s.owner) return nullptr;
    return s.handler;
}

void MsgDispatcher::SetItem(int id, MsgHandler handler, Ref<Behaviour> owner) {
    if (id < 0 || id >= MAX_HANDLERS) {
        Debug::Error("MsgDispatcher has no slot " + std::to_string(id), &gameObject());
        return;
    }
    Slot& s = _handlers[static_cast<size_t>(id)];
    s.owned = handler && owner;
    s.owner = s.owned ? owner : Ref<Behaviour>();
    s.handler = std::move(handler);
}

void MsgDispatcher::ClearItemOf(int id, const Behaviour* owner) {
    if (id < 0 || id >= MAX_HANDLERS) return;
    Slot& s = _handlers[static_cast<size_t>(id)];
    if (s.owned && s.owner.get() == owner) s = Slot{};
}

} // namespace Zorvik
