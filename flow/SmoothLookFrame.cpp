/*
 * Eases its object each frame toward a point beside the target on the x axis, then turns it to
 * face the target.
 */
#include "flow/SmoothLookFrame.h"

#include "platform/input/Input.h"

PLATFORM_REGISTER(SmoothLookFrame, platform::Behaviour,
                  FIELDS(lookAtTarget, frameTarget, distance, height, damping, followspeed, direction,
                         cameraPosition))

void SmoothLookFrame::OnCreated() {
    distance = -400;
}

void SmoothLookFrame::OnUpdate() {
    if (!lookAtTarget || !frameTarget) return;
    direction = Vector3(90, 0, 0);
    // The direction normalizes to (1, 0, 0), so a distance of -400 means 400 units toward negative
    // x.
    cameraPosition = lookAtTarget->position() + direction.normalized() * distance;
    transform().SetPosition(
        Vector3::Lerp(transform().position(), cameraPosition, damping * Time::deltaTime()));
    transform().LookAt(*lookAtTarget);
    // The new distance counts from the next frame, and the easing makes it a glide.
    if (platform::Input::GetButtonDown("Shoot")) distance = -100;
}
