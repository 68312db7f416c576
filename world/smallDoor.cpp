/*
 * Keeps no state of its own: each frame it reads the bridge's flags and shifts door and weight by
 * equal, opposite steps. There is no end stop here, so the travel lasts as long as the bridge
 * reports movement.
 */
#include "world/smallDoor.h"

#include "world/bridge.h"

PLATFORM_REGISTER(smallDoor, platform::Behaviour, FIELDS(myParent, speed, theDoor, theWeight))

void smallDoor::OnUpdate() {
    const bridge& deck = myParent->Need<bridge>();
    // At speed 2 a frame of 0.02 s gives a step of 0.04 units along world up.
    const Vector3 step = Vector3::up() * (speed * Time::deltaTime());
    if (deck.movingDown && deck.ismoving) {
        theDoor->transform().Translate(-step, Space::World);
        theWeight->transform().Translate(step, Space::World);
    }
    if (deck.movingUp && deck.ismoving) {
        theDoor->transform().Translate(step, Space::World);
        theWeight->transform().Translate(-step, Space::World);
    }
}
