/*
 * Switches both flippers' box colliders off on a "Pushable" entry; the frame call returns early
 * unless a reset is reported, so they stay off until then.
 */
#include "world/boulderLock.h"

#include "platform/physics/Collider.h"
#include "world/PropRelease.h"

PLATFORM_REGISTER(boulderLock, platform::Behaviour, FIELDS(flipperOne, flipperTwo, player))

void boulderLock::OnStart() {
    player = GameObject::Find("Player");
}

void boulderLock::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Pushable")) return;
    props::SetBox(*flipperOne, false);
    props::SetBox(*flipperTwo, false);
}

void boulderLock::OnUpdate() {
    if (!reset_.noOneCanSee()) return;
    props::SetBox(*flipperOne, true);
    props::SetBox(*flipperTwo, true);
}
