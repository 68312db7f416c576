#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace platform {

// A fixed argument for a bound method: null, a bool, a number or a text.
struct EventArgument {
    Json value;
};

template <> struct Codec<EventArgument> {
    static constexpr const char* name = "argument";
    static void Read(EventArgument& v, const Json& j, const ReadContext& c) {
        if (!(j.is_null() || j.is_boolean() || j.is_number() || j.is_string()))
            c.Fail("expected null, true or false, a number or a text");
        v.value = j;
    }
    static Json Write(const EventArgument& v) { return v.value; }
    static void Copy(EventArgument& d, const EventArgument& s, const CopyContext&) { d = s; }
};

// A method registered on a component of `target` (METHODS in its registration), called by name.
struct EventBinding {
    Ref<GameObject> target;
    std::string component; // registered type name
    std::string method;
    EventArgument argument; // for one-argument methods; null passes the event's own value
    static void Reflect(StructFields<EventBinding>& f) {
        f("target", &EventBinding::target);
        f("component", &EventBinding::component);
        f("method", &EventBinding::method);
        f("argument", &EventBinding::argument);
    }
};

// Calls every binding through the frame's guard; a binding that names nothing callable logs an error
// naming `owner`.
void InvokeBindings(const std::vector<EventBinding>& bindings, const Component& owner,
                    const Json& eventValue);

} // namespace platform
