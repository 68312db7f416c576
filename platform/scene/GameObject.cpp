/*
 * Implements how an object gains components, switches on and off, is looked up and is handed over
 * for destruction. An object owns its components, while the current Lifecycle adopts the objects
 * and is told through EnterWorld when one arrives, gains a component or changes its effective
 * active state. The flags on the object decide whether a change is passed on at once or merely
 * recorded. The static lookups scan the Lifecycle's object list from the front, so the first match
 * wins.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {

// The transform is component 0 from the start, and transform_ is a non-owning shortcut to it. It
// is stored directly, without AddComponentInstance, so it takes no creation index here.
GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

const TypeInfo* GameObject::Type() const {
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (Transform* t = transform_->parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

// Before the object enters the world, or once it is being removed, only its own flag changes.
// Otherwise the whole subtree is recomputed.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!inWorld_ || removing_) return;
    SetActiveInternal(active);
}

void GameObject::SetActiveInternal(bool) {
    // Recompute the hierarchy flag for the subtree and tell every component whose state changed.
    std::vector<GameObject*> changed;
    // Each entry pairs an object with its parent's effective state; a root counts as having an
    // active parent.
    std::vector<std::pair<GameObject*, bool>> stack{
        {this, transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy_ : true}};
    while (!stack.empty()) {
        auto [g, parentActive] = stack.back();
        stack.pop_back();
        bool now = parentActive && g->activeSelf_;
        // For example, a child with activeSelf false under a parent being switched on gives true
        // && false = false, its old value, so its branch is skipped.
        if (now == g->activeInHierarchy_) continue; // nothing below changes either
        g->activeInHierarchy_ = now;
        changed.push_back(g);
        // Pushed in reverse so that they pop in sibling order, which lists changed depth first
        // with parents before children.
        const auto& kids = g->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({&(*it)->gameObject(), now});
    }
    // Runs for activation and deactivation alike, after every flag in the subtree has its new
    // value. The list is empty if an inactive parent hides the change.
    Lifecycle::Current().EnterWorld(changed);
}

// Null for an unregistered name. Components without type information are passed over.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* want = TypeRegistry::Find(typeName);
    if (!want) return nullptr;
    for (const auto& c : components_) {
        const TypeInfo* t = c->Type();
        if (t && t->IsA(want)) return c.get();
    }
    return nullptr;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t || !t->factory) {
        Debug::Error("AddComponent: unknown component type \"" + std::string(typeName) + "\"", this);
        return nullptr;
    }
    return AddComponentInstance(t->factory());
}

// Owner, execution order and creation index are set before EnterWorld, because callbacks can run
// inside it and dispatch sorts by the last two. If the object is not in the world yet, the
// component simply waits and enters with it.
Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    if (const TypeInfo* t = raw->Type()) raw->executionOrder_ = t->executionOrder;
    if (Lifecycle* l = Lifecycle::CurrentOrNull()) raw->creationIndex_ = l->NextCreationIndex();
    components_.push_back(std::move(component));
    // Added to an object on its way out (from a disable or removal callback): it goes with the object.
    if (removing_)
        raw->removing_ = true;
    else if (inWorld_)
        Lifecycle::Current().EnterWorld({this});
    return raw;
}

// Methods that take an argument are skipped and don't count as an answer. Disabled components are
// called too, since enabled is not checked.
void GameObject::SendMessage(std::string_view method) {
    bool answered = false;
    // Copy: a handler may add components.
    std::vector<Component*> comps;
    for (const auto& c : components_)
        comps.push_back(c.get());
    // A component added by a handler is not in the copy and doesn't get this message.
    for (Component* c : comps) {
        const TypeInfo* t = c->Type();
        const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
        if (!m || m->arity != 0) continue;
        // Set before the call, so a handler that throws still counts as a receiver; Guard logs the
        // error and the loop goes on.
        answered = true;
        Guard(c, "message", [&] { m->invoke(*c, Json()); });
    }
    if (!answered)
        Debug::Error("SendMessage " + std::string(method) + " has no receiver on \"" + name + "\"", this);
}

// Returns only objects active in the hierarchy. With several roots of the same name, a root whose
// match is missing or inactive doesn't end the search.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Lifecycle& e = Lifecycle::Current();
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* g : e.objects()) {
            if (g->transform_->parent() || g->name != rootName || g->removing_) continue;
            Transform* t = g->transform_->Find(path.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* g : e.objects())
        if (g->activeInHierarchy_ && g->name == nameOrPath) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* g : Lifecycle::Current().objects())
        if (g->activeInHierarchy_ && g->tag == t) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* g : Lifecycle::Current().objects())
        if (g->activeInHierarchy_ && g->tag == t) out.push_back(g);
    return out;
}

// Adopt takes ownership first, and EnterWorld comes last so that the object enters with its name
// and parent already set.
GameObject* GameObject::Create(std::string_view n, Transform* parent) {
    Lifecycle& l = Lifecycle::Current();
    auto g = std::make_unique<GameObject>();
    g->name = std::string(n);
    GameObject* raw = l.Adopt(std::move(g));
    if (parent) raw->transform_->SetParent(parent, false);
    l.EnterWorld({raw});
    return raw;
}

// Returns a snapshot of raw pointers, so callers can add objects while walking it. Disabled
// components are included.
std::vector<Component*> ComponentsOnActiveObjects() {
    std::vector<Component*> out;
    for (GameObject* g : Lifecycle::Current().objects()) {
        if (!g->activeInHierarchy() || g->isRemoving()) continue;
        for (const auto& c : g->components())
            out.push_back(c.get());
    }
    return out;
}

// Null is ignored. Nothing is freed here; the Lifecycle is only told what to remove and after what
// delay.
void Destroy(GameObject* object, float delay) {
    if (object) Lifecycle::Current().MarkDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) Lifecycle::Current().MarkDestroy(component, delay);
}

void KeepAcrossLoads(GameObject* object) {
    if (!object) return;
    // Only roots can be kept; a child is kept with its root.
    Transform& root = object->transform().root();
    // Starting from the root marks the whole tree, siblings and inactive objects included, and
    // detaches each from its scene. Children attached later are not marked by this call.
    std::vector<GameObject*> stack{&root.gameObject()};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->keptAcrossLoads_ = true;
        g->scene_ = nullptr;
        for (Transform* c : g->transform().children())
            stack.push_back(&c->gameObject());
    }
}

} // namespace platform
