/*
 * Each frame takes the target's x and y and writes them back with its own z.
 */
#include "flow/FollowPlane.h"

PLATFORM_REGISTER(FollowPlane, platform::Behaviour, FIELDS(objectToFollow))

void FollowPlane::OnUpdate() {
    const Vector3 p = objectToFollow->position();
    transform().SetPosition(Vector3(p.x, p.y, transform().position().z));
}
