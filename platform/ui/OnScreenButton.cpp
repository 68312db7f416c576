/*
 * Mirrors the pointers held on an element into a named on-screen button. The name is read on
 * enabling, so a change takes effect at the next enable.
 */
#include "platform/ui/OnScreenButton.h"

#include "platform/input/TouchControls.h"
#include "platform/scene/Reflect.h"

namespace platform {

void OnScreenButton::OnEnabled() {
    handle_ = TouchControls::RegisterButton(buttonName);
}

void OnScreenButton::OnDisabled() {
    TouchControls::UnregisterButton(handle_);
    handle_ = 0;
    // Otherwise a pointer held while disabling would keep a later press from being released.
    pointers_.clear();
}

void OnScreenButton::OnPointerDown(const PointerEvent& event) {
    pointers_.insert(event.pointerId);
    TouchControls::SetButton(handle_, true);
}

void OnScreenButton::OnPointerUp(const PointerEvent& event) {
    pointers_.erase(event.pointerId);
    // With pointers 0 and 1 down, lifting 0 leaves the button held.
    if (pointers_.empty()) TouchControls::SetButton(handle_, false);
}

} // namespace platform

PLATFORM_REGISTER(platform::OnScreenButton, platform::Behaviour, FIELDS(buttonName))
