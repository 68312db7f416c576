/*
 * On the probe's entry, lowers two flags on the GrabPickups found through grabBox; entered then
 * stays true as a lasting record of the visit.
 */
#include "hero/levitateDropper.h"

#include "hero/GrabPickups.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(levitateDropper, platform::Behaviour, FIELDS(grabBox, entered))

void levitateDropper::OnCreated() {
    grabBox = GameObject::Find("grabBox");
}

void levitateDropper::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    GrabPickups& grab = grabBox->Need<GrabPickups>();
    grab.isRaycastLifting = false;
    grab.shootEnergy = false;
    entered = true;
}
