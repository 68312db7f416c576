/*
 * Passes touches by tagged objects on to the `DealDamage` component that creation finds on the
 * same object. Solid contacts and triggers take separate paths, each with its own switch, but both
 * use the same tag list, damage and push values.
 */
#include "hero/Hazard.h"

#include "hero/DealDamage.h"
#include "hero/PlayerMove.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(Hazard, platform::Behaviour,
                  FIELDS(pushForce, pushHeight, damage, triggerEnter, collisionEnter, effectedTags, spikes,
                         bed, dealDamage, player, spikesFall))

void Hazard::OnCreated() {
    dealDamage = gameObject().GetComponent<DealDamage>();
    player = GameObject::Find("Player");
    spikesFall = GameObject::Find("spikesFall");
}

void Hazard::OnContactBegin(const platform::Contact& contact) {
    if (!collisionEnter) return;
    GameObject& other = contact.gameObject();
    // The loop does not stop at a match, so a tag listed twice attacks twice.
    for (const std::string& t : effectedTags) {
        if (!other.CompareTag(t)) continue;
        dealDamage->Attack(other, damage, pushHeight, pushForce);
        if (bed) {
            player->Need<PlayerMove>().grounded = true;
            platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Mushroom_Jump_High",
                                                     transform().position());
        }
    }
}

void Hazard::OnTriggerBegin(platform::Collider& other) {
    // The spikes' sound comes before the `triggerEnter` check, so it plays even where trigger
    // damage is switched off.
    if (other.CompareTag("Player") && spikes) {
        spikesFall->Need<platform::AudioSource>().Play();
    }
    if (!triggerEnter) return;
    for (const std::string& t : effectedTags)
        if (other.CompareTag(t)) dealDamage->Attack(other.gameObject(), damage, pushHeight, pushForce);
}
