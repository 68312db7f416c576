// The objects' removal: the removal list, removal at the end of the frame, and the teardown.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/LifecycleHost.h"
#include "platform/scene/Transform.h"

namespace platform {

void Lifecycle::MarkDestroy(GameObject* object, double delay) {
    if (object->template_) {
        Debug::Error("Destroying a template is not allowed (\"" + object->name + "\")", object);
        return;
    }
    pendingDestroy_.push_back(
        {object->id(), false, host_.gameTime() + std::max(0.0, delay), host_.frameCount()});
}

void Lifecycle::MarkDestroy(Component* component, double delay) {
    if (dynamic_cast<Transform*>(component)) {
        Debug::Error("A transform can't be removed; destroy the object instead", component);
        return;
    }
    pendingDestroy_.push_back(
        {component->id(), true, host_.gameTime() + std::max(0.0, delay), host_.frameCount()});
}

void Lifecycle::RemoveObjectNow(GameObject* root) {
    // Children first.
    std::vector<GameObject*> order;
    std::vector<std::pair<GameObject*, bool>> stack{{root, false}};
    while (!stack.empty()) {
        auto [g, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            order.push_back(g);
            continue;
        }
        stack.push_back({g, true});
        for (Transform* c : g->transform_->children_)
            stack.push_back({&c->gameObject(), false});
    }
    for (GameObject* g : order)
        g->removing_ = true;
    // By index: a disable or removal callback may add components (which then go with the object).
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->removing_ = true;
            RefreshLive(*c);
        }
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i)
            if (Component* c = g->components_[i].get(); c->attached_) {
                c->attached_ = false;
                c->Detached();
            }
    root->transform_->DetachFromParent();
}

void Lifecycle::FlushRemovals() {
    ++removalDepth_;
    FlushDueRemovals();
    --removalDepth_;
}

void Lifecycle::Remove(const PendingDestroy& p, std::vector<GameObject*>& deadObjects,
                       std::vector<Component*>& deadComponents) {
    Object* o = Object::Resolve(p.target);
    if (!o) return;
    if (p.isComponent) {
        auto* c = static_cast<Component*>(o);
        if (c->removing_) return;
        c->removing_ = true;
        RefreshLive(*c);
        if (c->attached_) {
            c->attached_ = false;
            c->Detached();
        }
        deadComponents.push_back(c);
    } else {
        auto* g = static_cast<GameObject*>(o);
        if (g->removing_) return;
        RemoveObjectNow(g);
        deadObjects.push_back(g);
    }
}

void Lifecycle::FlushDueRemovals() {
    // Destroys that are due, in request order; a removal callback may request more (handled next frame
    // unless due now).
    const double now = host_.gameTime();
    std::vector<GameObject*> deadObjects;
    std::vector<Component*> deadComponents;
    // The list is taken whole; what the callbacks ask for meanwhile gathers in a new one, taken next, so
    // the requests are met in their order and nothing is erased from the middle of a long list.
    std::vector<PendingDestroy> notDue;
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(pendingDestroy_);
        for (const PendingDestroy& p : batch) {
            if (p.dueTime > now + kTimeSlack) {
                notDue.push_back(p);
                continue;
            }
            Remove(p, deadObjects, deadComponents);
        }
    }
    pendingDestroy_ = std::move(notDue);
    if (deadObjects.empty() && deadComponents.empty()) return;
    SettleHierarchy();
    host_.ForgetRemoved();
    std::erase_if(pendingStart_,
                  [](const Behaviour* b) { return b->isRemoving() || b->gameObject().isRemoving(); });
    std::erase_if(objects_, [](GameObject* g) { return g->removing_; });
    std::erase_if(templates_, [](GameObject* g) { return g->removing_; });
    for (Component* c : deadComponents) {
        if (c->owner_->removing_) continue; // goes with its object
        auto& v = c->owner_->components_;
        auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
        if (it != v.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            v.erase(it);
        }
    }
    std::vector<std::unique_ptr<GameObject>> graveyard;
    for (auto& p : owned_)
        if (p->removing_) graveyard.push_back(std::move(p));
    std::erase_if(owned_, [](const auto& p) { return !p; });
    graveyard.clear();
}

void Lifecycle::SettleHierarchy() {
    // Removal callbacks may have moved objects. A live object now under a removed one goes with it (its
    // own callbacks may move more); a removed object under a live one leaves it. Nothing freed stays listed.
    for (;;) {
        std::vector<Ref<GameObject>> strays;
        for (const auto& p : owned_)
            if (p->removing_)
                for (Transform* c : p->transform_->children_)
                    if (!c->gameObject().removing_) strays.emplace_back(&c->gameObject());
        if (strays.empty()) break;
        for (auto& s : strays)
            if (GameObject* g = s.get(); g && !g->removing_) RemoveObjectNow(g);
    }
    for (const auto& p : owned_)
        if (Transform* parent = p->transform_->parent_;
            p->removing_ && parent && !parent->gameObject().removing_)
            p->transform_->DetachFromParent();
}

void Lifecycle::DestroyAll() {
    tearingDown_ = true;
    ++removalDepth_; // scene unloads asked for now find everything gone already
    // By index: removal callbacks may still make objects (kept out of the world) or move them.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* g = objects_[i]; !g->transform_->parent() && !g->removing_) RemoveObjectNow(g);
    for (size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* g = objects_[i]; !g->removing_) RemoveObjectNow(g); // moved under a removed one
    for (GameObject* g : templates_)
        g->removing_ = true;
    host_.ForgetRemoved();
    pendingStart_.clear();
    objects_.clear();
    templates_.clear();
    pendingDestroy_.clear();
    // Children are owned too; free in reverse creation order.
    while (!owned_.empty())
        owned_.pop_back();
    scenes_.clear();
    activeScene_ = nullptr;
    deferredUnloads_.clear();
    --removalDepth_;
}

} // namespace platform
