#pragma once
#include <algorithm>
#include <limits>
#include <string>

#include "platform/Prelude.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

// A contact on something with hit points (`currentHealth`, `hitForce` and the impact settings): the impact
// sound, louder the harder the hit, then, unless the other object is filtered out, the hit points the impact
// costs: a body's speed times a quarter of its mass, or a sixth of the speed against something static. A
// wild speed from the physics costs at most a million, and the hit points never wrap around.
template <class HitPoints>
void TakeImpact(HitPoints& h, const platform::Contact& contact, platform::AudioSource* source) {
    const float speed = contact.relativeVelocity.magnitude();
    if (source && !source->isPlaying() && !h.impactSound.empty()) {
        source->clip = h.impactSound;
        source->SetVolume(speed / 30);
        source->Play();
    }
    if (!h.takeImpactDmg) return;
    GameObject& other = contact.gameObject();
    if (std::any_of(h.impactFilterTag.begin(), h.impactFilterTag.end(),
                    [&](const std::string& t) { return other.CompareTag(t); }))
        return;
    if (h.onlyRigidbodyImpact && !contact.rigidbody) return;
    const auto damage = [](float amount) { return static_cast<int>(std::clamp(amount, 0.f, 1e6f)); };
    if (contact.rigidbody)
        h.hitForce = damage(contact.rigidbody->velocity().magnitude() * 0.25f * contact.rigidbody->mass);
    else
        h.hitForce = damage(speed) / 6;
    h.currentHealth = static_cast<int>(std::max<long long>(
        static_cast<long long>(h.currentHealth) - h.hitForce, std::numeric_limits<int>::min()));
}
