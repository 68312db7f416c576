/*
 * Latches the landing flag on floor contact and destroys its own object when the world reset
 * reports the blackout.
 */
#include "creatures/crowDead.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(crowDead, platform::Behaviour, FIELDS(animator, player))

void crowDead::OnStart() {
    player = GameObject::Find("Player");
    reset_.Find();
}

void crowDead::OnUpdate() {
    if (reset_.noOneCanSee()) platform::Destroy(&gameObject());
}

void crowDead::OnContactBegin(const platform::Contact& contact) {
    // Not cleared here, so a bounce leaves it set.
    if (contact.gameObject().CompareTag("FloorsWalls")) animator->SetBool("HitFloor", true);
}
