/*
 * Writes queueIdx once at start, so renderers added or a queueIdx changed later are not picked up.
 */
#include "world/setRenderOrder.h"

#include "platform/render/Renderer.h"

PLATFORM_REGISTER(setRenderOrder, platform::Behaviour, FIELDS(queueIdx))

void setRenderOrder::OnStart() {
    for (platform::Renderer* r : gameObject().GetComponentsInChildren<platform::Renderer>())
        r->material().renderQueue = queueIdx;
}
