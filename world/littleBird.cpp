/*
 * Waits for a collider tagged "Gun" and then lets gravity take the bird's body.
 */
#include "world/littleBird.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(littleBird, platform::Behaviour)

void littleBird::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Gun")) gameObject().Need<platform::Rigidbody>().useGravity = true;
}
