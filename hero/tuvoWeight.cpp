/*
 * Sets rigidbody masses from trigger tags: hold callbacks keep writing one mass, exit callbacks
 * write a tiny one. No contact is remembered, so the last callback decides.
 */
#include "hero/tuvoWeight.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(tuvoWeight, platform::Behaviour, FIELDS(root))

void tuvoWeight::OnStart() {
    root = GameObject::Find("Root");
}

void tuvoWeight::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Button")) gameObject().Need<platform::Rigidbody>().mass = 2;
    if (other.CompareTag("TuvoSlide")) root->Need<platform::Rigidbody>().mass = 4;
    if (other.CompareTag("TuvoSlideMountain")) root->Need<platform::Rigidbody>().mass = 1;
}

void tuvoWeight::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Button")) gameObject().Need<platform::Rigidbody>().mass = 0.005f;
    // Leaving one slide while touching the other lightens "Root" only until the other's next hold
    // callback.
    if (other.CompareTag("TuvoSlide") || other.CompareTag("TuvoSlideMountain"))
        root->Need<platform::Rigidbody>().mass = 0.0001f;
}
