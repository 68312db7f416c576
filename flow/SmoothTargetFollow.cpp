/*
 * Moves its object a fraction of the remaining way each frame: damping 2 at a frame time of 0.02
 * covers 4 percent.
 */
#include "flow/SmoothTargetFollow.h"

PLATFORM_REGISTER(SmoothTargetFollow, platform::Behaviour,
                  FIELDS(target, followdistance, damping, wantedPosition, isJoint, bodyMid))

void SmoothTargetFollow::OnUpdate() {
    // Looked up again every frame, even when `isJoint` is off and `target` is used.
    bodyMid = GameObject::Find("Ch1_JNT_BodyMidd");
    const Vector3 from = isJoint ? bodyMid->transform().position() : target->position();
    wantedPosition = from - followdistance;
    transform().SetPosition(
        Vector3::Lerp(transform().position(), wantedPosition, damping * Time::deltaTime()));
}
