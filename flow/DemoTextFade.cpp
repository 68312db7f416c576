/*
 * Switches the renderers of an object's direct children on and off together as the tagged body
 * enters and leaves its trigger.
 */
#include "flow/DemoTextFade.h"

#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(DemoTextFade, platform::Behaviour)

void DemoTextFade::Show(bool on) {
    for (Transform* child : transform().children())
        child->gameObject().Need<platform::Renderer>().SetEnabled(on);
}

void DemoTextFade::OnCreated() {
    // Hides the text at creation, so nothing shows before the first entry.
    Show(false);
}

// The body's tag only: the hero probe ("raycastDetector") passing through changes nothing.
void DemoTextFade::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player")) Show(true);
}

void DemoTextFade::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Player")) Show(false);
}
