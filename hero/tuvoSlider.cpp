/*
 * Turns trigger contacts into one flag, which each hold callback writes again and which keeps its
 * value between callbacks.
 */
#include "hero/tuvoSlider.h"

PLATFORM_REGISTER(tuvoSlider, platform::Behaviour, FIELDS(slideTuvo, tuvoFriction, tuvoSlide, addForceTuvo))

void tuvoSlider::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Tuvo")) slideTuvo = true;
}

void tuvoSlider::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("TuvoSlide")) slideTuvo = false;
}
