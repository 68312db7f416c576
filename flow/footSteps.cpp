/*
 * Raises the surface flags of a mainAudio on each step of a stay and clears them on exit; the
 * repeats restore a flag that leaving an overlapping zone has cleared.
 */
#include "flow/footSteps.h"

#include "flow/mainAudio.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(footSteps, platform::Behaviour, FIELDS(soundbox, metal, wood))

void footSteps::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("PlayerCamera")) return;
    auto& box = soundbox->Need<mainAudio>();
    if (metal) box.metalsteps = true;
    if (wood) box.woodsteps = true;
}

void footSteps::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("PlayerCamera")) return;
    auto& box = soundbox->Need<mainAudio>();
    if (metal) box.metalsteps = false;
    if (wood) box.woodsteps = false;
}
