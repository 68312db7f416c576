/*
 * Switches two lists together through Show, at start and whenever the camera probe crosses the
 * zone's edge.
 */
#include "hero/loader.h"

#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(loader, platform::Behaviour, FIELDS(loadobjects, loadGeometry, startloaded))

void loader::Show(bool on) {
    for (const auto& o : loadobjects)
        o->SetActive(on);
    // Only the renderers are switched here, so geometry objects stay active and their other
    // components keep running while unseen.
    for (const auto& g : loadGeometry)
        for (auto* r : g->GetComponents<platform::Renderer>())
            r->SetEnabled(on);
}

void loader::OnStart() {
    if (!startloaded) Show(false);
}

void loader::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("PlayerCamera")) Show(true);
}

void loader::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("PlayerCamera")) Show(false);
}
