/*
 * Copies an object tree in stages: CopyTree builds the objects and records which original maps to
 * which copy, then fields are copied, then the Copied hooks run, and last the objects are adopted
 * and enter the world as one batch. The remap table is complete before the first field is copied,
 * so a reference to an object later in the tree can still be pointed at its copy.
 */
#include <map>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Owns the new objects until Adopt takes them; the component pairs are raw pointers, original
// first.
struct CopyPlan {
    std::vector<std::pair<const Component*, Component*>> components;
    std::vector<std::unique_ptr<GameObject>> created; // creation order
    CopyContext ctx;
};

// Builds the copy outside the world: no callback runs until every field is in place.
GameObject* CopyTree(const GameObject& src, Transform* parent, CopyPlan& plan) {
    auto owned = std::make_unique<GameObject>();
    GameObject* g = owned.get();
    g->name = src.name;
    g->tag = src.tag;
    g->layer = src.layer;
    if (!src.activeSelf()) g->SetActive(false); // not in the world yet: only the flag changes
    Transform& t = g->transform();
    const Transform& st = src.transform();
    t.SetLocalPosition(st.localPosition());
    t.SetLocalRotation(st.localRotation());
    t.SetLocalScale(st.localScale());
    if (parent) t.SetParent(parent, false);
    plan.ctx.remap[src.id().index] = g->id();
    plan.ctx.remap[st.id().index] = t.id();
    for (const auto& c : src.components()) {
        // The constructor already made the copy's transform, and its pose was set above.
        if (c.get() == &st) continue;
        const TypeInfo* info = c->Type();
        if (!info || !info->factory) {
            Debug::Error("Instantiate: a component of \"" + src.name +
                             "\" is not registered and was not copied",
                         &src);
            continue;
        }
        std::unique_ptr<Component> copy = info->factory();
        Component* raw = copy.get();
        if (!c->enabled()) raw->SetEnabled(false);
        plan.ctx.remap[c->id().index] = raw->id();
        plan.components.push_back({c.get(), raw});
        // Added before the object enters the world: no callbacks yet.
        g->AddComponentInstance(std::move(copy));
    }
    // Stored before the children are visited, so parents precede their children in the batch.
    plan.created.push_back(std::move(owned));
    for (Transform* child : st.children())
        CopyTree(child->gameObject(), &t, plan);
    return g;
}

} // namespace

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Lifecycle& l = Lifecycle::Current();
    CopyPlan plan;
    GameObject* root = CopyTree(original, parent, plan);
    // Type() can't be null here, since CopyTree lists only components that have type information
    // and a factory.
    for (auto& [src, dst] : plan.components) {
        const TypeInfo* info = src->Type();
        for (const FieldInfo* f : info->AllFields())
            f->copy(*dst, *src, plan.ctx);
    }
    // A separate loop, so that each hook sees the fields of all copied components in place.
    for (auto& [src, dst] : plan.components)
        dst->Copied(*src);
    root->name = original.name + "(Clone)";
    // Replaces the local pose CopyTree gave the root; descendants keep theirs.
    root->transform().SetPositionAndRotation(position, rotation);
    std::vector<GameObject*> batch;
    for (auto& g : plan.created)
        batch.push_back(l.Adopt(std::move(g)));
    l.EnterWorld(batch);
    return root;
}

// A child copied this way becomes a root at the same world position and rotation.
GameObject* Instantiate(const GameObject& original) {
    return Instantiate(original, original.transform().position(), original.transform().rotation());
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // The overload called below takes a world pose, so the local one is converted. With an
    // unrotated, unscaled parent at (10, 0, 0), local (1, 2, 0) becomes (11, 2, 0). Without a
    // parent the original's world pose is used.
    const Transform& st = original.transform();
    // The copy keeps the original's local pose under the new parent.
    Vector3 p = parent ? parent->TransformPoint(st.localPosition()) : st.position();
    Quaternion r = parent ? parent->rotation() * st.localRotation() : st.rotation();
    return Instantiate(original, p, r, parent);
}

} // namespace platform
