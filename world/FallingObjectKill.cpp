/*
 * Switches the killbox beside it each frame from the body's vertical velocity: -3 enables it,
 * exactly -2 does not.
 */
#include "world/FallingObjectKill.h"

#include "platform/physics/Rigidbody.h"
#include "world/killbox.h"

PLATFORM_REGISTER(FallingObjectKill, platform::Behaviour)

void FallingObjectKill::OnUpdate() {
    Ref<platform::Rigidbody> body(gameObject().GetComponent<platform::Rigidbody>());
    Ref<killbox> zone(gameObject().GetComponent<killbox>());
    zone->SetEnabled(body->velocity().y < -2);
}
