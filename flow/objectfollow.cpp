/*
 * Sets up the follow target and, with waterFilter set, the default offset.
 */
#include "flow/objectfollow.h"

PLATFORM_REGISTER(objectfollow, CameraFollow)

void objectfollow::OnCreated() {
    MakeFollowTarget();
    if (waterFilter) defTargetOffset = targetOffset;
}
