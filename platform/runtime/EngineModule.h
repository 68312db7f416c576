#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/ModuleOrder.h"

namespace platform {

class Engine;
class Transform;
class Scene;

// A facility of the platform (physics, input, audio, services...) that takes part in the frame. Modules
// register a factory once; every Engine creates one instance of each, in ascending `order` (ModuleOrder).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Frame phases, in frame order.
    virtual void FrameBegin() {} // after the clock: deliver results and notices that arrived
    virtual void LatchInput() {} // input and UI pointer events for the whole frame
    virtual void PhysicsStep(double step) { (void)step; } // after the step callbacks
    virtual void AfterStep() {}                           // after contacts and step routines
    virtual void Animate() {}                             // after routines
    virtual void GuiBegin() {}                            // before the GUI pass callbacks
    virtual void GuiEnd() {}                              // after them: draw or keep the state
    virtual void FrameEnd() {}                            // before removals and scene loads
    virtual void AfterFrame() {}                          // after removals and scene loads
    // Notices.
    virtual void TransformChanged(Transform& transform) { (void)transform; }
    virtual void SceneLoaded(Scene& scene) { (void)scene; }
    virtual void Shutdown() {} // the engine is going away (quit): flush what must persist
};

struct ModuleFactory {
    std::string name;
    int order = 0; // an entry of ModuleOrder, or of the game's list after it
    std::function<std::unique_ptr<EngineModule>(Engine&)> make;
};

class ModuleRegistry {
public:
    static bool Add(ModuleFactory factory);
    static const std::vector<ModuleFactory>& All();
    // The factories in ascending order. Two that share an order throw std::logic_error naming both:
    // their order would be the link order.
    static std::vector<ModuleFactory> Ordered(std::vector<ModuleFactory> factories);
};

} // namespace platform
