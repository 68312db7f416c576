#pragma once

namespace platform {

class Scene;
class Transform;

// Game times are sums of frame times: comparisons of them allow this much, so that "at or after" holds.
inline constexpr double kTimeSlack = 1e-7;

// What the objects' life cycle asks of the frame loop that runs it: the clock and three notices. The
// engine implements it; nothing in the object model sees the engine itself.
class LifecycleHost {
public:
    virtual int frameCount() const = 0;
    virtual double gameTime() const = 0;
    // A transform of an object in the world moved (the physics layer follows it).
    virtual void TransformChanged(Transform& transform) = 0;
    // A scene file's objects entered the world.
    virtual void SceneLoaded(Scene& scene) = 0;
    // Removal callbacks have run; before the removed are freed, forget every removed behaviour.
    virtual void ForgetRemoved() = 0;

protected:
    ~LifecycleHost() = default;
};

} // namespace platform
