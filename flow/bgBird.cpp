#include "flow/bgBird.h"

#include <cmath>
#include <string>

#include "flow/endScene.h"
#include "platform/anim/Animator.h"

PLATFORM_REGISTER(bgBird, platform::Behaviour, FIELDS(timer, animator, end, birdTimer))

void bgBird::OnStart() {
    birdTimer = NEVER;
    // A delay that is no time at all would keep the bird sitting for good, or have it fly before the
    // signal ended.
    if (!std::isfinite(timer) || timer < 0) {
        Debug::Error("bgBird: timer " + std::to_string(timer) +
                         " is not a delay in seconds; the bird flies " + "when the signal ends",
                     this);
        timer = 0;
    }
    end = GameObject::Find("EndSceneStarter");
}

void bgBird::OnUpdate() {
    const float now = Time::time();
    // Re-taken in every frame of the signal, so the delay counts from its last frame.
    if (end->Need<endScene>().startBirds) birdTimer = now + timer;
    if (now > birdTimer) animator->SetBool("Fly", true);
}
