/*
 * Polls the MinecartRocks on "ballregister" each frame and frees the wall's body once its flag is
 * set; nothing after the start makes it kinematic again.
 */
#include "world/UnfreezeWall.h"

#include "platform/physics/Rigidbody.h"
#include "world/MinecartRocks.h"

PLATFORM_REGISTER(UnfreezeWall, platform::Behaviour, FIELDS(ballregister))

void UnfreezeWall::OnStart() {
    gameObject().Need<platform::Rigidbody>().isKinematic = true;
    ballregister = GameObject::Find("ballregister");
}

void UnfreezeWall::OnUpdate() {
    if (ballregister->Need<MinecartRocks>().wallisdistructable)
        gameObject().Need<platform::Rigidbody>().isKinematic = false;
}
