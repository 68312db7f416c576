/*
 * Sets the animator's Blink flag on each frame after the wait, without clearing it.
 */
#include "world/CaveEyes.h"

PLATFORM_REGISTER(CaveEyes, platform::Behaviour, FIELDS(BlinkAnimTimer, animator))

void CaveEyes::OnStart() {
    started_ = Time::time();
}

void CaveEyes::OnUpdate() {
    if (Time::time() - started_ > BlinkAnimTimer) animator->SetBool("Blink", true);
}
