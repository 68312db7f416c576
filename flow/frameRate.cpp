/*
 * Sets the target once, at creation; nothing here renews or restores it.
 */
#include "flow/frameRate.h"

#include "platform/render/Screen.h"

PLATFORM_REGISTER(frameRate, platform::Behaviour)

void frameRate::OnCreated() {
    platform::Screen::SetTargetFrameRate(30);
}
