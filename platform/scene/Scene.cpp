/*
 * Finds a scene's roots by filtering the life cycle's object list on each call, so objects being
 * removed are left out.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Transform.h"

namespace platform {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : Lifecycle::Current().objects())
        if (g->scene() == this && !g->transform().parent() && !g->isRemoving()) out.push_back(g);
    return out;
}

} // namespace platform
