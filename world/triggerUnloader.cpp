/*
 * A "raycastDetector" collider entering deactivates the target; leaving the volume does not bring
 * it back, as the per-frame reset check does that.
 */
#include "world/triggerUnloader.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(triggerUnloader, platform::Behaviour, FIELDS(objectToUnload, player))

void triggerUnloader::OnStart() {
    player = GameObject::Find("Player");
}

void triggerUnloader::OnUpdate() {
    if (reset_.noOneCanSee()) objectToUnload->SetActive(true);
}

void triggerUnloader::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) objectToUnload->SetActive(false);
}
