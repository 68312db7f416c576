#include "hero/Health.h"

#include <algorithm>

#include "hero/Entity.h"
#include "hero/ImpactDamage.h"
#include "hero/Throwing.h"
#include "hero/playerStopper.h"
#include "hero/tuvoGrab.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(Health, platform::Behaviour,
                  FIELDS(currentHealth, defHealth, h, respawn, respawnPos, loadDelay, counter, takeImpactDmg,
                         onlyRigidbodyImpact, impactFilterTag, hitForce, impactSound, hurtSound, deadSound,
                         flashDuration, flashing, stopFlashTime, dead, reallyDead, tuvoDrop, spawnOnDeath,
                         isbird, player, boyMesh, crowGraveyard, throwing),
                  METHODS(Death))

void Health::OnCreated() {
    crowGraveyard = GameObject::Find("CrowGraveyard");
    player = GameObject::FindWithTag("Player");
    boyMesh = GameObject::Find("BoyMesh");
    if (currentHealth <= 0)
        Debug::Warning(
            gameObject().name +
                " has 'currentHealth' set to 0 or less in 'Health' script: it has died upon scene start",
            &gameObject());
    defHealth = currentHealth;
    respawnPos = transform().position();
    tuvoDrop = false;
    reallyDead = true;
}

void Health::Hurt() {
    // Without "BoyMesh" or the older dog carrier the hurt goes on: stopping here would lock the hero for
    // good, hurting him again every frame and never reaching his death.
    if (boyMesh)
        if (auto* r = boyMesh->GetComponent<platform::Renderer>()) r->SetEnabled(false);
    tuvoDrop = true;
    gameObject().Need<platform::Rigidbody>().drag = 99;
    gameObject().Need<playerStopper>().disableInput = true;
    if (auto* carrier = gameObject().GetComponent<tuvoGrab>()) carrier->grabbed = false;
    reallyDead = false;
    flashing = true;
    stopFlashTime = Time::time() + flashDuration;
    if (!hurtSound.empty()) platform::AudioSource::PlayClipAtPoint(hurtSound, transform().position());
}

void Health::OnUpdate() {
    const bool isHero = gameObject().CompareTag("Player");
    if (isHero && currentHealth < h) Hurt();
    h = currentHealth;
    if (flashing && Time::time() > stopFlashTime) flashing = false;
    dead = currentHealth <= 0;
    if (isHero && currentHealth <= 0) counter += Time::deltaTime();
    // The counter restarts at 1 after a death; only hit points at or below zero may bring the next one,
    // or a short delay would repeat the death in every frame.
    if (counter > loadDelay && currentHealth <= 0) Death();
    if (dead && gameObject().CompareTag("Enemy")) Death();
}

void Health::OnContactBegin(const platform::Contact& contact) {
    TakeImpact(*this, contact, gameObject().GetComponent<platform::AudioSource>());
}

void Health::OnTriggerBegin(platform::Collider& other) {
    if (isbird && other.CompareTag("Gun")) Death();
}

void Health::Death() {
    // Whoever calls (its own frame, a shot, the fader, the dog's distance rule), a death for good is the
    // last: a second one would make its remains again and release the hero's lock again.
    if (diedForGood_) return;
    Throwing* carrier = nullptr;
    if (gameObject().CompareTag("Player")) {
        throwing = gameObject().GetComponent<Throwing>();
        carrier = throwing.get();
    } else {
        carrier = throwing.get();
    }
    if (carrier && carrier->heldObj && carrier->heldObj->CompareTag("Pickup")) carrier->ThrowPickup();

    tuvoDrop = false;
    if (player) {
        player->Need<platform::Rigidbody>().drag = 0;
        player->Need<playerStopper>().disableInput = false;
        player->Need<Entity>().isCreated = false;
    }
    reallyDead = true;
    if (!deadSound.empty()) platform::AudioSource::PlayClipAtPoint(deadSound, transform().position());
    flashing = false;

    if (respawn) {
        counter = 1;
        if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
        transform().SetPosition(respawnPos);
        dead = false;
        currentHealth = defHealth;
        return;
    }
    diedForGood_ = true;
    for (const auto& t : spawnOnDeath)
        if (t) platform::Instantiate(*t, transform().position(), transform().rotation());
    if (crowGraveyard) transform().SetPosition(crowGraveyard->transform().position());
}
