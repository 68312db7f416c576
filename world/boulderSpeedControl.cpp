/*
 * Replaces the constant force of an object named exactly "Boulder" on entry; nothing here takes it
 * back on exit.
 */
#include "world/boulderSpeedControl.h"

#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"

PLATFORM_REGISTER(boulderSpeedControl, platform::Behaviour, FIELDS(boulderForce))

void boulderSpeedControl::OnTriggerBegin(platform::Collider& other) {
    GameObject& object = other.gameObject();
    if (object.name != "Boulder") return;
    object.Need<platform::ConstantForce>().force = boulderForce;
}
