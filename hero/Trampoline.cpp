/*
 * Launches and damages objects that carry one of the listed tags, through the DealDamage found on
 * the same object at creation. Contacts and trigger entries each have their own switch and share
 * one hit routine.
 */
#include "hero/Trampoline.h"

#include "hero/DealDamage.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(Trampoline, platform::Behaviour,
                  FIELDS(pushForce, pushHeight, damage, triggerEnter, collisionEnter, effectedTags, hitSound,
                         animator, dealDamage))

void Trampoline::OnCreated() {
    dealDamage = gameObject().GetComponent<DealDamage>();
}

void Trampoline::Hit(GameObject& other) {
    for (const std::string& t : effectedTags) {
        if (!other.CompareTag(t)) continue;
        // The loop goes on after a match, so a tag listed twice attacks twice.
        dealDamage->Attack(other, damage, pushHeight, pushForce);
        if (!hitSound.empty())
            if (auto* source = gameObject().GetComponent<platform::AudioSource>())
                source->PlayOneShot(hitSound);
    }
}

void Trampoline::OnContactBegin(const platform::Contact& contact) {
    // Raised for any contact, whatever its tag and even with collisionEnter off.
    animator->SetBool("Jumped", true);
    if (collisionEnter) Hit(contact.gameObject());
}

void Trampoline::OnTriggerBegin(platform::Collider& other) {
    if (triggerEnter) Hit(other.gameObject());
}
