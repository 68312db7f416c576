/*
 * Pushes tagged bodies upward on each trigger-hold call and feeds the hero's stay to the shared
 * reload counter.
 */
#include "world/Goal.h"

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(Goal, platform::Behaviour, FIELDS(lift, tuvoforce, loadDelay, counter))

void Goal::OnCreated() {
    forcezone::MakeTrigger(gameObject());
}

void Goal::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Player")) forcezone::Body(other).AddForce(Vector3::up() * lift);
    if (other.CompareTag("Tuvo")) forcezone::Body(other).AddForce(Vector3::up() * tuvoforce);
    // Counted after the push, so a hero collider without a body throws before any time is added.
    if (other.CompareTag("Player")) reload_.Step(counter, loadDelay);
}

void Goal::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Player")) forcezone::ReloadCount::Leave(counter);
}
