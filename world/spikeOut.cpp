/*
 * Each frame picks a target scale from the button flags or the batch's flag and eases the current
 * scale toward it. The open size is whatever scale the object has at start.
 */
#include "world/spikeOut.h"

#include "world/spikeButton.h"
#include "world/spikeParent.h"

PLATFORM_REGISTER(spikeOut, platform::Behaviour,
                  FIELDS(spikeScale, spikeClosed, bossSpikes, myParent, spikeButtonOne, spikeButtonTwo,
                         spikeButtonThree))

namespace {
bool Down(const Ref<GameObject>& button) {
    return button->Need<spikeButton>().spikesOn;
}
} // namespace

void spikeOut::OnStart() {
    spikeScale = transform().localScale();
    spikeButtonOne = GameObject::Find("SpikeButtonOne");
    spikeButtonTwo = GameObject::Find("SpikeButtonTwo");
    spikeButtonThree = GameObject::Find("SpikeButtonThree");
}

void spikeOut::OnUpdate() {
    bool open = false;
    if (bossSpikes) {
        open = myParent->Need<spikeParent>().activate;
    } else {
        open = Down(spikeButtonOne) || Down(spikeButtonTwo) || Down(spikeButtonThree);
    }
    // The cap at 1 makes a long frame land on the target instead of passing it: 0.02 s gives 0.5,
    // half the remaining gap, and 0.04 s or more closes it.
    const float k = std::min(1.f, 25 * Time::deltaTime());
    transform().SetLocalScale(Vector3::Lerp(transform().localScale(), open ? spikeScale : spikeClosed, k));
}
