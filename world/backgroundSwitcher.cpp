/*
 * Enables a required mesh renderer once at start, overriding a disabled setting.
 */
#include "world/backgroundSwitcher.h"

#include "platform/render/MeshRenderer.h"

PLATFORM_REGISTER(backgroundSwitcher, platform::Behaviour)

void backgroundSwitcher::OnStart() {
    gameObject().Need<platform::MeshRenderer>().SetEnabled(true);
}
