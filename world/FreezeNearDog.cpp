/*
 * Turns the distance to the dog and the Freezit button into one prop's body constraints, keeping
 * the toggle in the caller's flag between frames.
 */
#include "world/FreezeNearDog.h"

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

void FreezeNearDog(GameObject& prop, const GameObject& tuvo, bool& frozenstate, int freeSet) {
    using platform::Input;
    platform::Rigidbody& body = prop.Need<platform::Rigidbody>();
    // At exactly 25 neither distance test below holds, so the constraints stay as they are.
    const float d = Vector3::Distance(prop.transform().position(), tuvo.transform().position());
    // 1.
    if (d < 25 && Input::GetButton("Freezit")) {
        body.interpolation = 1;
        body.constraints = frozenstate ? platform::Freeze::All : freeSet;
    }
    // 2.
    if (d > 25) {
        body.interpolation = 1;
        body.constraints = freeSet;
        frozenstate = false;
    }
    // 3.
    if (Input::GetButtonDown("Freezit")) {
        frozenstate = !frozenstate;
        Debug::Info(frozenstate ? "object is frozen" : "object is unfrozen", &prop);
    }
}
