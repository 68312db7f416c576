/*
 * While noOneCanSee() holds, each frame pushes birdTime BirdAnimTimer seconds ahead; once that
 * time has passed, LoopLook is set.
 */
#include "creatures/BirdTimer.h"

#include "platform/anim/Animator.h"

PLATFORM_REGISTER(BirdTimer, platform::Behaviour, FIELDS(BirdAnimTimer, birdTime, animator, player))

void BirdTimer::OnStart() {
    player = GameObject::Find("Player");
    reset_.Find();
}

void BirdTimer::OnUpdate() {
    if (reset_.noOneCanSee()) birdTime = Time::time() + BirdAnimTimer;
    if (birdTime < Time::time()) animator->SetBool("LoopLook", true);
}
