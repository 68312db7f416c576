#pragma once
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

[[noreturn]] void ThrowMissingReference(const char* typeName);

// A generational handle to an object or component. It reads as absent (null, false) once its target is
// destroyed; following an absent one with -> or * throws MissingReference.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    Ref(T& p) : id_(static_cast<const Object&>(p).id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const {
        // Two absent handles are equal whatever they once pointed at.
        T* a = get();
        T* b = o.get();
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    ObjectId id() const { return id_; }
    void reset() { id_ = ObjectId{}; }
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    T& deref() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T).name());
        return *p;
    }
    ObjectId id_;
};

} // namespace platform
