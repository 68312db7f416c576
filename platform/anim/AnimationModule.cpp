/*
 * Keeps the components that have gone live in a list sorted by creation index and moves each one
 * forward by the frame's delta time. Components enter and leave through the static LiveChanged,
 * which does nothing when there is no engine or no module. Animate first drops entries whose
 * component is gone, then steps through the rest.
 */
#include "platform/anim/AnimationModule.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace platform {

void AnimationModule::Join(Component& c) {
    // The binary search finds both the sorted position and a possible earlier entry, so joining
    // twice keeps one entry.
    auto at = std::lower_bound(
        members_.begin(), members_.end(), c.creationIndex(),
        [](const Ref<Component>& r, uint64_t index) { return r.get() && r->creationIndex() < index; });
    if (at != members_.end() && at->get() == &c) return;
    members_.insert(at, Ref<Component>(&c));
}

void AnimationModule::Leave(Component& c) {
    std::erase_if(members_, [&](const Ref<Component>& r) { return r.get() == &c; });
}

void AnimationModule::LiveChanged(Component& c, bool live) {
    Engine* engine = Engine::CurrentOrNull();
    auto* m = engine ? engine->module<AnimationModule>() : nullptr;
    if (!m) return;
    if (live)
        m->Join(c);
    else
        m->Leave(c);
}

void AnimationModule::Animate() {
    std::erase_if(members_, [](const Ref<Component>& r) { return !r.get(); });
    float dt = Time::deltaTime();
    // Callbacks of the IK pass may change membership: walk a copy.
    std::vector<Ref<Component>> live = members_;
    for (auto& ref : live) {
        Component* c = ref.get();
        // Checked again here because an earlier callback in this loop may have destroyed or
        // switched off a component still in the copy.
        if (!c || !c->isLive()) continue;
        if (auto* a = dynamic_cast<Animator*>(c)) {
            a->Advance(dt);
            a->RunIKPass();
        } else if (auto* p = dynamic_cast<Animation*>(c)) {
            p->Advance(dt);
        }
    }
}

namespace {
const bool kModule = ModuleRegistry::Add(
    {"animation", ModuleOrder::Animation, [](Engine& e) { return std::make_unique<AnimationModule>(e); }});
} // namespace

} // namespace platform
