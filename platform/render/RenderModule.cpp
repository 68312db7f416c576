/*
 * Adds the render module to the engine's registry at static initialization and finds it again for
 * the current engine.
 */
#include "platform/render/RenderModule.h"

#include <memory>
#include <stdexcept>

#include "platform/runtime/Engine.h"

namespace platform {
namespace {

const bool kModule = ModuleRegistry::Add(
    {"render", ModuleOrder::Render, [](Engine& e) { return std::make_unique<RenderModule>(e); }});

} // namespace

RenderModule& RenderModule::Current() {
    auto* m = Engine::Current().module<RenderModule>();
    // Throwing here spares callers a null check before they use the reference.
    if (!m) throw std::logic_error("the render module is not linked");
    return *m;
}

} // namespace platform
