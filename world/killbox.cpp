/*
 * Marks the hero as dying through flags on his lifeControl, by two routes: a trigger, where the
 * entering object's name and the hazard flags choose the sound and the marks, and a solid contact.
 * canKill gates both. canHitCorvel limits the contact route to one squash count until the world
 * reset arms it again.
 */
#include "world/killbox.h"

#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

PLATFORM_REGISTER(killbox, platform::Behaviour,
                  FIELDS(firepit, spikes, bossLaser, boulder, collision, isCrow, isWater, dontCount, canKill,
                         canHitCorvel, player, GuiDeath))

void killbox::OnStart() {
    player = GameObject::Find("Player");
    GuiDeath = GameObject::Find("GUIDeaths");
    deathFall = platform::AudioSystem::Get().CreateInstance("event:/Corvel/Death_Fall", this);
}

void killbox::OnUpdate() {
    if (reset_.noOneCanSee()) canHitCorvel = true;
    // A boulder kills only while falling faster than 5: a y velocity of -6 does, -3 or rest
    // doesn't. For other hazards canKill keeps the value it was given.
    if (boulder) canKill = gameObject().Need<platform::Rigidbody>().velocity().y < -5;
}

void killbox::OnTriggerBegin(platform::Collider& other) {
    // With collision set, only the contact route is left, as that one doesn't test it.
    if (!enabled() || collision) return;
    const std::string& name = other.gameObject().name;
    auto& audio = platform::AudioSystem::Get();
    const Vector3 here = transform().position();
    if (name == "Player" && bossLaser && canKill) {
        audio.PlayOneShot("event:/Corvel/Death_Fire", player->transform().position());
        auto& life = player->Need<lifeControl>();
        life.dieFall = true;
        life.dieFallSpikes = true;
    }
    if (name == "TUVO" && bossLaser && canKill) {
        player->Need<lifeControl>().dieFall = true;
        audio.PlayOneShot("event:/Corvel/Death_Fire", player->transform().position());
    }
    if (name == "TUVO" && spikes && canKill) {
        player->Need<lifeControl>().dieFall = true;
        audio.PlayOneShot("event:/Corvel/Death_Impaled", here);
    }
    // The probe alone passes this point; the cases above answer to the hero's body and to TUVO.
    if (name != "raycastDetector" || !canKill) return;
    if (firepit) {
        audio.PlayOneShot("event:/Corvel/Death_Fire", here);
        auto& life = player->Need<lifeControl>();
        life.dieFall = true;
        life.dieFallSpikes = true;
    }
    if (!spikes && !firepit) { // a fall pit; a boss laser counts as one too
        if (!dontCount) {
            // dontCount skips only the tally; the death below still happens.
            GuiDeath->Need<GUIDeaths>().Count(DeathCause::Fall);
        }
        player->Need<lifeControl>().dieFall = true;
        deathFall.Set3DPosition(player->transform().position());
        deathFall.Start();
    }
    if (spikes) {
        auto& life = player->Need<lifeControl>();
        life.dieFall = true;
        life.dieFallSpikes = true;
    }
    // Spikes with isWater set mark the same death but without this sound.
    if (spikes && !isWater) audio.PlayOneShot("event:/Corvel/Death_Impaled", here);
}

void killbox::OnContactBegin(const platform::Contact& contact) {
    if (!enabled() || !contact.gameObject().CompareTag("Player") || !canKill) return;
    auto& life = player->Need<lifeControl>();
    if (canHitCorvel) {
        // Used up by the first deadly contact, even when nothing is counted.
        canHitCorvel = false;
        // canSquish sits on the player, so two boxes hitting him together count one squash between
        // them.
        if (!dontCount && life.canSquish) {
            life.canSquish = false;
            GuiDeath->Need<GUIDeaths>().Count(DeathCause::Squash);
        }
    }
    // Outside the counting test, so each deadly contact marks him, counted or not.
    life.dieFallSpikes = true;
    life.dieFall = true;
    if (isCrow) gameObject().Need<platform::SphereCollider>().SetEnabled(false);
    Debug::Info("KILLED", &gameObject());
}
