/*
 * Copies the plate's state to the box collider on its own object every frame, so mySwitch must be
 * set before the first update.
 */
#include "flow/camControlCondition.h"

#include "platform/physics/BoxCollider.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(camControlCondition, platform::Behaviour, FIELDS(mySwitch))

void camControlCondition::OnUpdate() {
    auto& plate = mySwitch->Need<pressurePlateEngine>();
    auto& box = gameObject().Need<platform::BoxCollider>();
    box.SetEnabled(plate.ison);
}
