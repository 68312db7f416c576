/*
 * Turns a trigger volume into a climb that acts on the body found through the collider inside it.
 */
#include "world/ladder.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(ladder, platform::Behaviour, FIELDS(lift, loadDelay, counter))

void ladder::OnCreated() {
    forcezone::MakeTrigger(gameObject());
}

void ladder::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    platform::Rigidbody& body = forcezone::Body(other);
    if (platform::Input::GetButton("Grab")) body.AddForce(Vector3::up() * lift);
    if (platform::Input::GetButtonDown("Grab")) body.drag = 0;
    if (platform::Input::GetButtonUp("Grab")) body.drag = 10000;
    // Stepped in each hold call with the hero inside, whether or not "Grab" is down.
    reload_.Step(counter, loadDelay);
}

void ladder::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Player")) forcezone::ReloadCount::Leave(counter);
}
