/*
 * Sets the boulder's constraints anew every frame from `releaseBoulder`, which the trigger sets
 * and the reset clears. The entry starts the sound at once but leaves the release and the shake to
 * the frame call.
 */
#include "world/boulderRollActivator.h"

#include "platform/physics/Collider.h"
#include "world/PropRelease.h"

PLATFORM_REGISTER(boulderRollActivator, platform::Behaviour,
                  FIELDS(boulder, player, releaseBoulder, canRelease, camShaker, startPos),
                  ROUTINES(ShakeCam))

void boulderRollActivator::OnStart() {
    player = GameObject::Find("Player");
    startPos = boulder->transform().position();
    earthQuake = platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Earthquake", this);
}

void boulderRollActivator::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    earthQuake.Start();
    props::SetBox(gameObject(), false);
    releaseBoulder = true;
}

void boulderRollActivator::OnUpdate() {
    earthQuake.Set3DPosition(transform().position());
    if (reset_.noOneCanSee()) {
        releaseBoulder = false;
        canRelease = true;
        // Rotation and velocity are left as they are: the hold below freezes the boulder there.
        boulder->transform().SetPosition(startPos);
        props::SetBox(gameObject(), true);
    }
    // This follows the reset block so that the boulder is put back and frozen in the same call.
    // Constraints set by other code last only until this line runs again.
    boulder->Need<platform::Rigidbody>().constraints = releaseBoulder ? props::kRolling : props::kHeld;
    if (releaseBoulder && canRelease) StartRoutine("ShakeCam");
}

Routine boulderRollActivator::ShakeCam() {
    // Cleared before the first wait, because the frame call tests it every frame and would
    // otherwise start more shakes.
    canRelease = false;
    camShaker->SetActive(true);
    co_await WaitSeconds(2);
    camShaker->SetActive(false);
    co_await WaitSeconds(2);
}
