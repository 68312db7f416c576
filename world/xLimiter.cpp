/*
 * With the default bounds an x of 5 becomes 0.001 and an x of -5 becomes -0.001, which pins the
 * object near zero.
 */
#include "world/xLimiter.h"

PLATFORM_REGISTER(xLimiter, platform::Behaviour, FIELDS(directionOne, directionTwo))

void xLimiter::OnUpdate() {
    Vector3 p = transform().position();
    if (p.x < directionOne) p.x = directionOne;
    if (p.x > directionTwo) p.x = directionTwo;
    transform().SetPosition(p);
}
