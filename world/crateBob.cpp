/*
 * Swings a crate between two markers: coming within 1 unit of one flips goUp and goDown, and the
 * distance from the marker left behind sets the pace.
 */
#include "world/crateBob.h"

PLATFORM_REGISTER(crateBob, platform::Behaviour, FIELDS(goUp, goDown, topPos, bottomPos, crate))

void crateBob::OnUpdate() {
    Transform& t = crate->transform();
    const Vector3 top = topPos->transform().position();
    const Vector3 bottom = bottomPos->transform().position();
    const float dUp = Vector3::Distance(t.position(), top);
    const float dLow = Vector3::Distance(t.position(), bottom);
    const float dt = Time::deltaTime();
    if (dUp < 1) {
        goUp = false;
        goDown = true;
    }
    if (dLow < 1) {
        goUp = true;
        goDown = false;
    } else if (goDown) {
        // With markers 10 apart, a crate 4 below the top and a 0.02 s frame, k is about 0.027, or
        // 0.16 of the remaining 6 units.
        const float k = dt * dUp / 3;
        t.SetPosition(Vector3::Lerp(t.position(), bottom, k));
        t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::AngleAxis(10, Vector3::forward()), k));
    }
    if (goUp) {
        const float k = dt * dLow / 3;
        t.SetPosition(Vector3::Lerp(t.position(), top, k));
        t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::AngleAxis(10, Vector3::back()), k));
    }
}
