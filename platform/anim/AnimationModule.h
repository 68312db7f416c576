#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/runtime/EngineModule.h"
#include "platform/scene/Component.h"

namespace platform {

// The animation pass: live animators and clip players advance in creation order, each animator followed
// by the IK pass of its object. Components join while live, so the pass never walks the whole world.
class AnimationModule : public EngineModule {
public:
    explicit AnimationModule(Engine&) {}
    void Animate() override;
    void Join(Component& c);
    void Leave(Component& c);
    static void LiveChanged(Component& c, bool live); // of the current engine, if any

private:
    std::vector<Ref<Component>> members_; // in creation order
};

} // namespace platform
