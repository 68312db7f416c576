/*
 * The contact callback only sets a flag; the frame update turns it into a position, jumping
 * straight to endPos or back to the position stored at start, with no easing between.
 */
#include "world/spikeButton.h"

#include "platform/physics/Contact.h"

PLATFORM_REGISTER(spikeButton, platform::Behaviour, FIELDS(spikesOn, startPos, endPos, player))

void spikeButton::OnStart() {
    startPos = transform().position();
    player = GameObject::Find("Player");
}

void spikeButton::OnUpdate() {
    if (reset_.noOneCanSee()) {
        spikesOn = false;
        transform().SetPosition(startPos);
    }
    transform().SetPosition(spikesOn ? endPos->transform().position() : startPos);
}

void spikeButton::OnContactBegin(const platform::Contact& contact) {
    if (contact.gameObject().CompareTag("Pushable")) spikesOn = true;
}
