/*
 * Holds the type descriptions, found by C++ type or by name, and answers member lookups along the
 * base chain. Entry creates and owns each description; AddName only makes an existing one
 * reachable by text. Both indexes live in one static registry built on first use, so registration
 * may run during static initialisation.
 */
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {
struct Registry {
    std::map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    // Does not own: it points at byType's heap entries, whose addresses stay valid as the maps
    // grow.
    std::map<std::string, TypeInfo*, std::less<>> byName;
};
Registry& Reg() {
    static Registry r;
    return r;
}
} // namespace

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // Starts at the type itself, so a derived field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

const std::function<Routine(Object&)>* TypeInfo::FindRoutine(std::string_view routine) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->routines.find(routine);
        if (it != t->routines.end()) return &it->second;
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base)
        chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered derived first; walking it backwards gives A, B, C for C deriving from
    // B deriving from A.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    // An entry that Entry created but that has no name yet counts as not registered.
    return it == r.byType.end() || it->second->name.empty() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::Entry(std::type_index type) {
    auto& slot = Reg().byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->cppType = type;
    }
    return *slot;
}

void TypeRegistry::AddName(std::string_view name, TypeInfo& info) {
    // Only the address is kept, so info must outlive the registry's use of it. Adding a name again
    // redirects it to the new info.
    Reg().byName[std::string(name)] = &info;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // A type may be listed under several names; only the key equal to its own name counts, so it
    // appears once, in name order.
    for (auto& [name, info] : Reg().byName)
        if (info->name == name) out.push_back(info);
    return out;
}

} // namespace platform
