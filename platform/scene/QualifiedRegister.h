#pragma once
#include <string_view>
#include <typeindex>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/Reflect.h"

namespace platform {

// Gives a registered namespaced type its qualified name ("Space::Name") as its only name and leaves the
// short name to `previousHolder`, the type that held it before (a type registered later takes it anyway).
inline void KeepQualifiedName(std::type_index type, std::string_view qualifiedName,
                              const TypeInfo* previousHolder) {
    TypeInfo& info = TypeRegistry::Entry(type);
    const std::string shortName = info.name;
    info.name = std::string(qualifiedName);
    TypeRegistry::AddName(qualifiedName, info);
    if (previousHolder && previousHolder != &info)
        TypeRegistry::AddName(shortName, const_cast<TypeInfo&>(*previousHolder));
}

} // namespace platform

// Like PLATFORM_REGISTER for a namespaced type whose short name another type uses: scenes name it by its
// qualified name.
#define PLATFORM_REGISTER_QUALIFIED(Type, ShortName, Base, ...)                                              \
    namespace {                                                                                              \
    [[maybe_unused]] const bool PLATFORM_CONCAT(registered_, __COUNTER__) = [] {                             \
        const ::platform::TypeInfo* previous = ::platform::TypeRegistry::Find(ShortName);                    \
        ::platform::TypeBuilder<Type>(#Type, ::platform::TypeOf<Base>())                                     \
            __VA_OPT__(PLATFORM_GROUPS(__VA_ARGS__))                                                         \
                .Done();                                                                                     \
        ::platform::KeepQualifiedName(typeid(Type), #Type, previous);                                        \
        return true;                                                                                         \
    }();                                                                                                     \
    }
