/*
 * Sinks the swing by an eased step each frame while moveDown is set, and snaps it back once that
 * clears.
 */
#include "creatures/fishSwing.h"

#include <algorithm>

PLATFORM_REGISTER(fishSwing, platform::Behaviour, FIELDS(moveDown, wasGrabbed, startPos, moveDownPos))

void fishSwing::OnCreated() {
    startPos = transform().position();
    moveDownPos = startPos - Vector3(0, 10, 0);
}

void fishSwing::OnUpdate() {
    // The share is capped at 1, so a frame longer than 1/6 s lands on the target.
    if (moveDown)
        transform().SetPosition(
            Vector3::Lerp(transform().position(), moveDownPos, std::min(1.f, 6 * Time::deltaTime())));
    else
        transform().SetPosition(startPos);
}
