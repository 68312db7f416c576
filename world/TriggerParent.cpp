/*
 * Collects trigger hits into flags that other code can read during a frame, then clears them in
 * the late pass. With several hits the last one counted overwrites the hit object.
 */
#include "world/TriggerParent.h"

#include <algorithm>

#include "platform/physics/Collider.h"

PLATFORM_REGISTER(TriggerParent, platform::Behaviour, FIELDS(tagsToCheck, collided, colliding, hitObject))

void TriggerParent::OnCreated() {
    auto* c = gameObject().GetComponent<platform::Collider>();
    if (!c || !c->isTrigger)
        Debug::Error("'TriggerParent' script attached to object which does not have a trigger collider",
                     &gameObject());
}

bool TriggerParent::Listed(const platform::Collider& other) const {
    return std::any_of(tagsToCheck.begin(), tagsToCheck.end(),
                       [&](const std::string& t) { return other.CompareTag(t); });
}

void TriggerParent::OnTriggerBegin(platform::Collider& other) {
    // Once something counted in this frame, any later entrant names the hit object, listed or not.
    if (tagsToCheck.empty() || collided || Listed(other)) {
        collided = true;
        hitObject = &other.gameObject();
    }
}

void TriggerParent::OnTriggerHold(platform::Collider& other) {
    // Unlike the begin call, this test ignores `collided`, so with a filled tag list an unlisted
    // collider can't set `colliding`.
    if (tagsToCheck.empty() || Listed(other)) {
        colliding = true;
        hitObject = &other.gameObject();
    }
}

void TriggerParent::OnLateUpdate() {
    colliding = false;
    collided = false;
    // Code that reads the object after this call finds null, so it has to copy the reference
    // earlier in the frame.
    hitObject = nullptr;
}
