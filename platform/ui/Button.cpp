/*
 * Runs a click's scene bindings, then its code listeners in the order added, each listener under
 * its own guard.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"

namespace platform {

void Button::Click() {
    if (!isLive() || !interactable) return;
    InvokeBindings(onClick, *this, Json());
    for (auto& l : listeners_)
        Engine::Guard(this, "UI event", [&] { l(); });
}

} // namespace platform

PLATFORM_REGISTER(platform::Button, platform::Selectable, FIELDS(onClick))
