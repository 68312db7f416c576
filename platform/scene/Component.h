#pragma once
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"

namespace platform {

class GameObject;
class Transform;

// Something attached to an object. Platform components (bodies, colliders, renderers, emitters) use the
// protected lifecycle hooks; game components derive from Behaviour instead.
class Component : public Object {
public:
    // Components come from a pool per size, so that those made together sit together in memory and the
    // per-frame walks over them stay cache friendly.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Every component can be switched off on its own (behaviours, colliders, renderers, emitters).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not removed.
    bool isLive() const { return live_; }
    // The frame in which it last became live: what is activated during a frame takes its first
    // per-frame calls in the next.
    int liveFrame() const { return liveFrame_; }
    bool isRemoving() const { return removing_; }

    const TypeInfo* Type() const override;
    std::string DisplayName() const override;
    // Creation index of the component; orders every iteration that reaches gameplay.
    uint64_t creationIndex() const { return creationIndex_; }
    int executionOrder() const { return executionOrder_; }

    // Extra readable values beyond registered fields (e.g. an animator's parameters), for watches.
    virtual bool ReadExtra(std::string_view path, Json& out) const;
    virtual bool WriteExtra(std::string_view path, const Json& value);
    // Called on a copy made by Instantiate once its fields are copied, before it enters the world.
    virtual void Copied(const Component& original) { (void)original; }

protected:
    // Called once, the first time the object is active in the hierarchy (after the fields are set and
    // the references resolved).
    virtual void Attached() {}
    // Called whenever isLive() changes.
    virtual void LiveChanged(bool live) { (void)live; }
    // Called at removal (end of frame), after LiveChanged(false), only if Attached() ran.
    virtual void Detached() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class SceneLoader;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool attached_ = false;
    bool removing_ = false;
    uint64_t creationIndex_ = 0;
    int executionOrder_ = 0;
    int liveFrame_ = -1; // frame in which it last became live
};

} // namespace platform
