/*
 * Turns an entering "Pushable" part of the way to a half turn: a frame time of 0.02 gives a factor
 * of 0.12.
 */
#include "world/boxRotator.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(boxRotator, platform::Behaviour)

void boxRotator::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Pushable")) return;
    Transform& crate = other.gameObject().transform();
    const Quaternion halfTurn = Quaternion::AngleAxis(180, Vector3::back());
    crate.SetRotation(Quaternion::Lerp(crate.rotation(), halfTurn, 6 * Time::deltaTime()));
}
