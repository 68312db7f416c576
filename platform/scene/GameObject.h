#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform;
class Scene;
struct TypeInfo;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    GameObject();
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivation propagates down: no calls of any kind reach an inactive object, its routines end,
    // its colliders leave physics. Objects activated during a frame are first updated in the next.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const { return scene_; }
    bool isRemoving() const { return removing_; }
    bool keptAcrossLoads() const { return keptAcrossLoads_; }
    uint64_t creationIndex() const { return creationIndex_; }
    // True for a scene file's template: it takes no calls and is not found; it is only copied.
    bool isTemplate() const { return template_; }

    // Derived types match; enabled or not.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // On this object or its descendants, self first, depth first; inactive descendants only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Like GetComponent, but a missing component throws MissingReference, which ends only the calling
    // callback (the game's "a missing component ends that call").
    template <class T> T& Need() const {
        T* c = GetComponent<T>();
        if (!c) ThrowMissingReference(typeid(T).name());
        return *c;
    }
    // By registered type name (derived types match).
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Creation and enable callbacks run inside the call; start comes at the next start phase.
    template <class T> T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AddComponentInstance(std::move(c));
        return raw;
    }
    Component* AddComponent(std::string_view typeName);
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    // Calls the registered no-argument method of that name on every component that has one; logs an
    // error when none answers.
    void SendMessage(std::string_view method);

    // Scene-wide lookups; see Scene.h for the rules.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // An empty object, active, at the origin or under a parent.
    static GameObject* Create(std::string_view name, Transform* parent = nullptr);

    std::string DisplayName() const override { return name; }
    const TypeInfo* Type() const override;
    // "Root/Child/Grandchild".
    std::string Path() const;

private:
    friend class Lifecycle;
    friend class Transform;
    friend class Component;
    friend class SceneLoader;
    friend void KeepAcrossLoads(GameObject* object);
    void SetActiveInternal(bool active);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // becomes true when the object enters the world
    bool inWorld_ = false;
    bool removing_ = false;
    bool keptAcrossLoads_ = false;
    bool template_ = false;
    uint64_t creationIndex_ = 0;
};

// Copies an object tree with its current field values. References inside the copy point into the copy;
// references outside are kept. Only the root is renamed ("name(Clone)").
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent);
template <class T>
T* Instantiate(const T& originalComponent, const Vector3& position, const Quaternion& rotation);
// Removes an object (with its children) or one component at the end of the frame, or at the end of the
// frame in which the delay ends.
void Destroy(GameObject* object, float delay = 0.f);
void Destroy(Component* component, float delay = 0.f);
inline void Destroy(const Ref<GameObject>& object, float delay = 0.f) {
    Destroy(object.get(), delay);
}
void KeepAcrossLoads(GameObject* object);

// All live components of a type on active objects, in creation order.
std::vector<Component*> ComponentsOnActiveObjects();
template <class T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : ComponentsOnActiveObjects())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}
template <class T> T* FindObjectOfType() {
    auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

} // namespace platform

#include "platform/scene/Transform.h"

namespace platform {

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (g != this && !includeInactive && !g->activeInHierarchy()) continue;
        for (T* t : g->GetComponents<T>())
            out.push_back(t);
        const auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Instantiate(const T& originalComponent, const Vector3& position, const Quaternion& rotation) {
    const GameObject& src = originalComponent.gameObject();
    GameObject* copy = Instantiate(src, position, rotation);
    // The copy's component at the same index as the original's.
    const auto& comps = src.components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &originalComponent) return dynamic_cast<T*>(copy->components()[i].get());
    return nullptr;
}

} // namespace platform
