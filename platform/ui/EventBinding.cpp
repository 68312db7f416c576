/*
 * Resolves each binding by name at the moment of the event and calls the method it finds, in list
 * order. A binding that can't be resolved is logged and skipped, so later ones still run.
 */
#include "platform/ui/EventBinding.h"

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"

namespace platform {

void InvokeBindings(const std::vector<EventBinding>& bindings, const Component& owner,
                    const Json& eventValue) {
    for (const auto& b : bindings) {
        // Each lookup yields null if the one before did, so testing m alone covers every failure.
        GameObject* target = b.target.get();
        std::string what = b.component + "." + b.method;
        Component* c = target ? target->GetComponent(b.component) : nullptr;
        const TypeInfo* type = c ? c->Type() : nullptr;
        const MethodInfo* m = type ? type->FindMethod(b.method) : nullptr;
        if (!m) {
            Debug::Error("UI event of \"" + owner.name() + "\": " +
                             (!target ? "no target object for " + what
                              : !c    ? "\"" + target->name + "\" has no " + b.component
                                      : b.component + " has no registered method \"" + b.method + "\""),
                         &owner);
            continue;
        }
        // With a null fixed argument, an event value of 0.5 is passed on; a fixed 2 replaces it.
        Json arg = m->arity == 0 ? Json() : b.argument.value.is_null() ? eventValue : b.argument.value;
        Engine::Guard(c, "UI event", [&] { m->invoke(*c, arg); });
    }
}

} // namespace platform
