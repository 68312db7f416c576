#include "world/WaterInteract.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(WaterInteract, platform::Behaviour,
                  FIELDS(splashSound, force, effectPlayerDrag, resistance, angularResistance,
                         playerEnteredWater))

void WaterInteract::OnCreated() {
    if (!gameObject().CompareTag("Water")) gameObject().tag = "Water";
    gameObject().Need<platform::Collider>().isTrigger = true;
}

void WaterInteract::OnTriggerBegin(platform::Collider& other) {
    GameObject& entering = other.gameObject();
    if (entering.CompareTag("Enemy"))
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Water_Splash",
                                                 transform().position());
    auto* body = entering.GetComponent<platform::Rigidbody>();
    if (!body) return;
    if (!splashSound.empty()) {
        auto& source = gameObject().Need<platform::AudioSource>();
        source.clip = splashSound;
        if (!source.isPlaying()) source.Play();
    }
    if (entering.CompareTag("Player") && !effectPlayerDrag) return;
    body->drag = resistance;
    body->angularDrag = angularResistance;
}

void WaterInteract::OnTriggerHold(platform::Collider& other) {
    GameObject& inside = other.gameObject();
    if (inside.CompareTag("raycastDetector")) playerEnteredWater = true;
    auto* body = inside.GetComponent<platform::Rigidbody>();
    if (!body) return;
    if (inside.name != "DragonFly" && inside.name != "little_rock") {
        const float surface =
            transform().position().y + gameObject().Need<platform::Collider>().bounds().extents.y;
        const float depth = surface - body->position().y;
        // The push fades to nothing at the surface and turns downward above it.
        body->AddForce(depth > 0.4f ? force : force * (2 * depth), platform::ForceMode::Force);
    }
    // Every step, the hero's body too: the entry's exception for him holds only on the way in.
    body->drag = resistance;
    body->angularDrag = angularResistance;
}

void WaterInteract::OnTriggerEnd(platform::Collider& other) {
    // The drag is left as the water set it: a body keeps it until something else changes it.
    if (other.CompareTag("raycastDetector")) playerEnteredWater = false;
}
