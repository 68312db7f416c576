/*
 * The trigger picks the object and latches levitate; from then on the update rewrites both
 * positions every frame, overriding other movement.
 */
#include "hero/levitateObjects.h"

#include "hero/GrabPickups.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(levitateObjects, platform::Behaviour,
                  FIELDS(levitate, pickupObj, liftPos, grabBox, grabControl))

void levitateObjects::OnCreated() {
    liftPos = GameObject::Find("liftPos");
    grabBox = GameObject::Find("grabBox");
    // Stays null when grabBox is not found; the trigger reads it without a check, so the scene
    // needs that object.
    grabControl = grabBox ? grabBox->GetComponent<GrabPickups>() : nullptr;
}

void levitateObjects::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Pickup") && grabControl->grabPressed) {
        pickupObj = &other.gameObject();
        levitate = true;
    }
}

void levitateObjects::OnUpdate() {
    if (!levitate) return;
    pickupObj->transform().SetPosition(liftPos->transform().position());
    grabBox->transform().SetPosition(Vector3::zero());
}
