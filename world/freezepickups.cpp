/*
 * Picks the body's constraints each frame from the dog's distances to the post and to the prop.
 */
#include "world/freezepickups.h"

#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(freezepickups, platform::Behaviour, FIELDS(tuvo, tuvoPos))

void freezepickups::OnStart() {
    tuvo = GameObject::FindWithTag("Tuvo");
    tuvoPos = GameObject::Find("tuvoPos");
}

void freezepickups::OnUpdate() {
    platform::Rigidbody& body = gameObject().Need<platform::Rigidbody>();
    const Vector3 dog = tuvo->transform().position();
    const float d1 = Vector3::Distance(tuvoPos->transform().position(), dog);
    const float d2 = Vector3::Distance(transform().position(), dog);
    auto hold = [&body](int set) {
        body.interpolation = 1;
        body.constraints = set;
    };
    // The last match wins: d1 = 5 with d2 = 12 sets All, then PositionX. At exactly d1 = 1 the
    // first two tests leave the constraints alone.
    if (d1 < 1) hold(platform::Freeze::PositionX);
    if (d1 > 1) hold(platform::Freeze::All);
    if (d2 > 10) hold(platform::Freeze::PositionX);
}
