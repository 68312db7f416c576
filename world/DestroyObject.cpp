/*
 * Bursts an object at its start: children are gathered, optionally detached, pushed outward if
 * they have a rigid body, and the object is then scheduled for destruction.
 */
#include "world/DestroyObject.h"

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(DestroyObject, platform::Behaviour,
                  FIELDS(destroySound, delay, destroyChildren, pushChildAmount))

void DestroyObject::OnStart() {
    // Children are copied first, since detaching them changes the list being walked.
    std::vector<Ref<Transform>> children;
    for (Transform* c : transform().children())
        children.emplace_back(c);
    if (!destroyChildren)
        for (const Ref<Transform>& c : children)
            if (c) c->SetParent(nullptr, true);
    const Vector3 centre = transform().position();
    for (const Ref<Transform>& c : children) {
        if (!c || pushChildAmount == 0) continue;
        auto* body = c->gameObject().GetComponent<platform::Rigidbody>();
        if (!body) continue;
        // The push grows with distance: 2 units from the centre at amount 50 gives a force of 100.
        body->AddForce((c->position() - centre) * pushChildAmount);
        body->AddTorque(Random::insideUnitSphere());
    }
    if (!destroySound.empty()) platform::AudioSource::PlayClipAtPoint(destroySound, centre);
    platform::Destroy(&gameObject(), delay);
}
