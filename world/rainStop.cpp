/*
 * Ends the rain when the hero enters the trigger: both particle systems stop emitting and the
 * sound stops. OnStart finds the two rain objects by name, while rainSound is not looked up there.
 */
#include "world/rainStop.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

PLATFORM_REGISTER(rainStop, platform::Behaviour, FIELDS(rain, rainFG, rainSound))

void rainStop::OnStart() {
    rain = GameObject::Find("Rain");
    rainFG = GameObject::Find("RainFG");
}

void rainStop::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    rain->Need<platform::ParticleSystem>().emissionEnabled = false;
    rainFG->Need<platform::ParticleSystem>().emissionEnabled = false;
    rainSound->Need<platform::AudioSource>().Stop();
}
