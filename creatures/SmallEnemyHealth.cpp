#include "creatures/SmallEnemyHealth.h"

#include <algorithm>
#include <limits>

#include "hero/ImpactDamage.h"
#include "hero/Throwing.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(SmallEnemyHealth, platform::Behaviour,
                  FIELDS(impactSound, hurtSound, deadSound, currentHealth, takeImpactDmg, onlyRigidbodyImpact,
                         respawn, impactFilterTag, hitFlashDelay, flashDuration, hitFlashColor, flashObject,
                         spawnOnDeath, dead, flashing, respawnPos, originalColor, defHealth, h, hitForce,
                         hitColor, nextFlash, stopFlashTime, throwing))

// Only the colour writes need a renderer: without one the enemy still counts, dies and comes back.
platform::Material* SmallEnemyHealth::FlashMaterial() {
    if (!flashObject) return nullptr;
    auto* renderer = flashObject->gameObject().GetComponent<platform::Renderer>();
    return renderer ? &renderer->material() : nullptr;
}

void SmallEnemyHealth::SetFlashColor(const Color& color) {
    if (auto* material = FlashMaterial()) material->color = color;
}

void SmallEnemyHealth::OnCreated() {
    if (currentHealth <= 0)
        Debug::Warning(
            gameObject().name +
                " has 'currentHealth' set to 0 or less in 'Health' script: it has died upon scene start",
            &gameObject());
    // The platform's sound sources never play by themselves, so there is no play-on-awake to switch off.
    if (!flashObject) flashObject = &transform();
    defHealth = currentHealth;
    respawnPos = transform().position();
    if (auto* material = FlashMaterial()) originalColor = material->color;
}

void SmallEnemyHealth::OnUpdate() {
    if (currentHealth < h) {
        flashing = true;
        stopFlashTime = Time::time() + flashDuration;
        if (!hurtSound.empty()) platform::AudioSource::PlayClipAtPoint(hurtSound, transform().position());
    }
    h = currentHealth;
    if (flashing) {
        Flash();
        if (Time::time() > stopFlashTime) {
            SetFlashColor(originalColor);
            flashing = false;
        }
    }
    dead = currentHealth <= 0;
    if (dead) Death();
}

void SmallEnemyHealth::Flash() {
    SetFlashColor(hitColor ? hitFlashColor : originalColor);
    if (Time::time() > nextFlash) {
        hitColor = !hitColor;
        nextFlash = Time::time() + hitFlashDelay;
    }
}

void SmallEnemyHealth::Death() {
    if (gameObject().CompareTag("Player")) throwing = gameObject().GetComponent<Throwing>();
    if (throwing && throwing->heldObj && throwing->heldObj->CompareTag("Pickup")) throwing->ThrowPickup();
    if (!deadSound.empty()) platform::AudioSource::PlayClipAtPoint(deadSound, transform().position());
    flashing = false;
    SetFlashColor(originalColor);
    // One that came with no hit points would die again in every frame, each death making its copies anew.
    if (respawn && defHealth > 0) {
        if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) body->SetVelocity(Vector3::zero());
        transform().SetPosition(respawnPos);
        dead = false;
        currentHealth = defHealth;
    } else {
        platform::Destroy(&gameObject());
    }
    // A copy's creation may touch the list: the copies follow the list as it stood.
    const std::vector<Ref<GameObject>> templates = spawnOnDeath;
    for (const auto& t : templates)
        if (t) platform::Instantiate(*t, transform().position(), Quaternion::identity());
}

void SmallEnemyHealth::OnContactBegin(const platform::Contact& contact) {
    TakeImpact(*this, contact, gameObject().GetComponent<platform::AudioSource>());
}
