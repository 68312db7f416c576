/*
 * Overwrites a Pickup's whole constraint set on entry, so earlier position locks and other
 * rotation locks go; nothing here restores them on exit.
 */
#include "world/PipeAntifreeze.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(PipeAntifreeze, platform::Behaviour)

void PipeAntifreeze::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Pickup")) return;
    platform::Rigidbody& body = other.gameObject().Need<platform::Rigidbody>();
    body.interpolation = 1;
    body.constraints = platform::Freeze::RotationY;
}
