/*
 * Holds the parts of field reading that need no template: turning objects into paths and back,
 * picking a component by type, and reading number arrays. The codecs call these while reading and
 * writing fields.
 */
#include "platform/scene/Reflect.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

// Null, or an object that is neither kind, gives an empty path.
std::string ObjectPathOf(const Object* o) {
    if (auto* g = dynamic_cast<const GameObject*>(o)) return g->Path();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
    return {};
}

GameObject* FindByPathForRef(const std::string& path) {
    const Lifecycle& e = Lifecycle::Current();
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    auto search = [&](const std::vector<GameObject*>& list) -> GameObject* {
        for (GameObject* g : list) {
            if (g->transform().parent() || g->name != rootName || g->isRemoving()) continue;
            if (slash == std::string::npos) return g;
            // For "A/B/C" the root is "A" and "B/C" is looked up below it; if that fails, the next
            // root named "A" is tried.
            if (Transform* t = g->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    };
    if (GameObject* g = search(e.objects())) return g;
    if (GameObject* g = search(e.templates())) return g;
    // A bare name that matched no root may still name a child at any depth; the first in creation
    // order wins.
    if (slash == std::string::npos)
        for (GameObject* g : e.objects())
            if (g->name == path && !g->isRemoving()) return g;
    return nullptr;
}

Component* FirstComponentOfType(GameObject* g, const std::type_info&, bool (*isA)(Component*)) {
    for (const auto& c : g->components())
        if (isA(c.get())) return c.get();
    return nullptr;
}

void ReadFloats(const Json& j, const ReadContext& c, float* out, size_t minCount, size_t maxCount,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) c.Fail(std::string("expected ") + what);
    // Writes only as many values as the array holds, so the caller's defaults stay in the rest.
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) c.Fail(std::string("expected ") + what);
        std::optional<float> f = NumberAs<float>(j[i]);
        if (!f) c.Fail(NumberProblem<float>(j[i]));
        out[i] = *f;
    }
}

} // namespace platform
