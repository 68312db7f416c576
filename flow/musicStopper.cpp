/*
 * Passes the probe's presence on to a zone's brelkMusic as requests: stopMusic is set again on
 * every hold call, playMusic on leaving. Neither flag is cleared here.
 */
#include "flow/musicStopper.h"

#include "flow/brelkMusic.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(musicStopper, platform::Behaviour, FIELDS(myMusic))

void musicStopper::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) myMusic->Need<brelkMusic>().stopMusic = true;
}

void musicStopper::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("raycastDetector")) myMusic->Need<brelkMusic>().playMusic = true;
}
