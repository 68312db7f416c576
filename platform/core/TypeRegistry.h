#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Trace.h"

namespace platform {

class Object;
class Component;
class Routine;
struct ReadContext;
struct WriteContext;
struct CopyContext;

// A registered field: its scene key is the C++ member name; its type comes from the member pointer.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Object&, const Json&, ReadContext&)> read;
    std::function<Json(const Object&, const WriteContext&)> write;
    std::function<void(Object& dst, const Object& src, const CopyContext&)> copy;
};

// A method that scene data (buttons, sliders, named messages) may call by name: no argument, or one
// int, float, bool or text argument.
struct MethodInfo {
    std::string name;
    int arity = 0;
    std::function<void(Object&, const Json& argument)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> factory; // empty for abstract types
    std::vector<FieldInfo> fields;                       // own fields only; see AllFields()
    std::map<std::string, std::function<Routine(Object&)>, std::less<>> routines;
    std::map<std::string, MethodInfo, std::less<>> methods;
    // Lower runs first in every callback phase, then creation order.
    int executionOrder = 0;
    // For behaviours: which per-frame callbacks the type overrides (all, when unknown).
    unsigned callbackMask = ~0u;
    // A placeholder: the type holds its fields (scenes can set them, others read them) but has no
    // behaviour of its own yet. Tools list the placeholders a scene uses.
    bool placeholder = false;

    bool IsA(const TypeInfo* other) const;
    const FieldInfo* FindField(std::string_view field) const; // searches the base chain
    const MethodInfo* FindMethod(std::string_view method) const;
    const std::function<Routine(Object&)>* FindRoutine(std::string_view routine) const;
    std::vector<const FieldInfo*> AllFields() const; // base fields first
};

class TypeRegistry {
public:
    // Finds by registered name (unqualified, or qualified for namespaced types).
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The entry for a C++ type, created empty on first use so that registration order across
    // translation units never matters.
    static TypeInfo& Entry(std::type_index type);
    static void AddName(std::string_view name, TypeInfo& info);
    static std::vector<const TypeInfo*> All();
};

} // namespace platform
