/*
 * Takes its direction from the door's flags, which keep their last value at rest; ismoving is what
 * stops the gear at either end.
 */
#include "world/buttonGear.h"

#include "world/door.h"

PLATFORM_REGISTER(buttonGear, platform::Behaviour, FIELDS(myDoor, gearSpeed))

void buttonGear::OnUpdate() {
    const door& gate = myDoor->Need<door>();
    const float turn = gearSpeed * Time::deltaTime();
    if (gate.movingDown && gate.ismoving) transform().Rotate(Vector3(0, 0, turn), Space::Self);
    if (gate.movingUp && gate.ismoving) transform().Rotate(Vector3(0, 0, -turn), Space::Self);
}
