/*
 * Stores handlers by slot id, checking the range before each array access.
 */
#include "mobile/MsgDispatcher.h"

PLATFORM_REGISTER(Zorvik::MsgDispatcher, platform::Behaviour)

namespace Zorvik {

MsgDispatcher::MsgHandler MsgDispatcher::Item(int id) const {
    if (id < 0 || id >= MAX_HANDLERS) return nullptr;
    // Returned as a copy, so replacing the slot later leaves the caller's handler intact.
    return _handlers[static_cast<size_t>(id)];
}

void MsgDispatcher::SetItem(int id, MsgHandler handler) {
    if (id < 0 || id >= MAX_HANDLERS) {
        Debug::Error("MsgDispatcher has no slot " + std::to_string(id), &gameObject());
        return;
    }
    _handlers[static_cast<size_t>(id)] = std::move(handler);
}

} // namespace Zorvik
