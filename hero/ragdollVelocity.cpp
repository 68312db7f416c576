/*
 * Overwrites the whole velocity every frame, so falling speed is zeroed too.
 */
#include "hero/ragdollVelocity.h"

#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(ragdollVelocity, platform::Behaviour)

void ragdollVelocity::OnUpdate() {
    gameObject().Need<platform::Rigidbody>().SetVelocity(Vector3(-12, 0, 0));
}
