/*
 * Turns its object about its own z axis by gearSpeed times the frame time, taking direction and
 * permission from the bridge's flags.
 */
#include "world/bridgeGear.h"

#include "world/bridge.h"

PLATFORM_REGISTER(bridgeGear, platform::Behaviour, FIELDS(myBridge, gearSpeed))

void bridgeGear::OnUpdate() {
    const bridge& deck = myBridge->Need<bridge>();
    const float turn = gearSpeed * Time::deltaTime();
    if (deck.movingDown && deck.ismoving) transform().Rotate(Vector3(0, 0, turn), Space::Self);
    if (deck.movingUp && deck.ismoving) transform().Rotate(Vector3(0, 0, -turn), Space::Self);
}
