/*
 * The fall is controlled by gravity on the weight's own rigid body: the trigger callback turns it
 * on, and the per-frame reset check turns it off and restores the pose stored at start.
 */
#include "world/schnitzleFall.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(schnitzleFall, platform::Behaviour, FIELDS(startPos, startRot, player, button))

void schnitzleFall::OnStart() {
    startPos = transform().position();
    startRot = transform().rotation();
    player = GameObject::Find("Player");
}

void schnitzleFall::OnTriggerBegin(platform::Collider& other) {
    // The plate is read only as the bullet enters: pressing it afterwards does not drop the
    // weight, and releasing it does not stop a fall.
    if (other.gameObject().CompareTag("Gun") && button->Need<pressurePlateEngine>().ison)
        gameObject().Need<platform::Rigidbody>().useGravity = true;
}

void schnitzleFall::OnUpdate() {
    if (!reset_.noOneCanSee()) return;
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.useGravity = false;
    // Without gravity a weight caught mid-fall would drift on at its old speed: it hangs at rest.
    body.SetVelocity(Vector3::zero());
    body.SetAngularVelocity(Vector3::zero());
    transform().SetPositionAndRotation(startPos, startRot);
}
