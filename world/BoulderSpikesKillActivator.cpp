/*
 * Sets the object's box collider on or off each frame from the spikesOn flags of three buttons,
 * which are looked up by name once at start. All three objects must exist by then and carry a
 * spikeButton.
 */
#include "world/BoulderSpikesKillActivator.h"

#include "platform/physics/BoxCollider.h"
#include "world/spikeButton.h"

PLATFORM_REGISTER(BoulderSpikesKillActivator, platform::Behaviour,
                  FIELDS(spikeButtonOne, spikeButtonTwo, spikeButtonThree))

namespace {
bool Down(const Ref<GameObject>& button) {
    return button->Need<spikeButton>().spikesOn;
}
} // namespace

void BoulderSpikesKillActivator::OnStart() {
    spikeButtonOne = GameObject::Find("SpikeButtonOne");
    spikeButtonTwo = GameObject::Find("SpikeButtonTwo");
    spikeButtonThree = GameObject::Find("SpikeButtonThree");
}

void BoulderSpikesKillActivator::OnUpdate() {
    Ref<platform::BoxCollider> box(gameObject().GetComponent<platform::BoxCollider>());
    box->SetEnabled(Down(spikeButtonOne) || Down(spikeButtonTwo) || Down(spikeButtonThree));
}
