/*
 * Holds objects on spikes through body settings chosen by tag or name. The entry call fixes the
 * body, with a sound for boxes and the sheep; the hold call turns boxes upright and renews the
 * sheep's settings; the exit call loosens the small box and the sheep and makes the small rock
 * solid again. Matching IsBox alone brings no release on exit.
 */
#include "world/boxSpike.h"

#include "creatures/sheepShenanigans.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(boxSpike, platform::Behaviour, FIELDS(inDarkCave))

namespace {
bool IsBox(const GameObject& g) {
    return g.CompareTag("Pushable") || g.name == "AmmoCrate";
}

// Held on the spikes: heavy drag, no turning, sliding only down the spikes.
void Impale(platform::Rigidbody& body) {
    body.drag = 200;
    // The constraints leave rotation free, so this huge angular drag is what stops the turning.
    body.angularDrag = 99999;
    body.constraints = platform::Freeze::PositionX | platform::Freeze::PositionZ;
}
} // namespace

void boxSpike::OnTriggerBegin(platform::Collider& other) {
    GameObject& g = other.gameObject();
    auto& audio = platform::AudioSystem::Get();
    const Vector3 here = transform().position();
    if (IsBox(g)) {
        audio.PlayOneShot("event:/Environment/OBJ_Box_Impaled", here);
        auto& body = g.Need<platform::Rigidbody>();
        // A kinematic body ignores forces, yet the hold call can still turn it through its
        // transform. Outside the dark cave the body stays dynamic with every axis frozen.
        if (inDarkCave) {
            body.isKinematic = true;
        } else {
            body.interpolation = 1;
            body.constraints = platform::Freeze::All;
        }
    }
    if (g.name == "little_box") {
        audio.PlayOneShot("event:/Environment/OBJ_Small_Box_Impaled", here);
        Impale(g.Need<platform::Rigidbody>());
    }
    // As a trigger the rock no longer collides with solid objects, until the exit call turns this
    // off.
    if (g.name == "little_rock") g.Need<platform::MeshCollider>().isTrigger = true;
    if (g.name == "SwimSheep") {
        audio.PlayOneShot("event:/Corvel/Death_Impaled", here - Vector3(0, 40, 0));
        g.Need<sheepShenanigans>().sheepImpaled = true;
        Impale(g.Need<platform::Rigidbody>());
    }
}

void boxSpike::OnTriggerHold(platform::Collider& other) {
    GameObject& g = other.gameObject();
    if (IsBox(g)) {
        const Quaternion upright =
            inDarkCave ? Quaternion::AngleAxis(180, Vector3(0, 0, -1)) : Quaternion::identity();
        // The cap matters in long frames: 0.02 gives 0.36 of the remaining turn, while 0.1 would
        // give 1.8.
        const float k = std::min(1.f, 18 * Time::deltaTime());
        g.transform().SetRotation(Quaternion::Lerp(g.transform().rotation(), upright, k));
    }
    // Repeated on each hold call, so drag or constraints changed elsewhere don't last while the
    // sheep is on the spikes.
    if (g.name == "SwimSheep") Impale(g.Need<platform::Rigidbody>());
}

void boxSpike::OnTriggerEnd(platform::Collider& other) {
    GameObject& g = other.gameObject();
    if (g.name == "little_rock") g.Need<platform::MeshCollider>().isTrigger = false;
    if (g.name == "little_box" || g.name == "SwimSheep") {
        auto& body = g.Need<platform::Rigidbody>();
        body.drag = 2;
        body.angularDrag = 0.05f;
        // Replaces the spike constraints: x is free again, and only z stays frozen.
        body.constraints = platform::Freeze::PositionZ;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Small_Box_Outpaled",
                                                 transform().position());
    }
}
