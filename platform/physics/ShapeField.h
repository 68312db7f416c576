#pragma once
// A collider field that the physics world must notice when written (geometry, trigger flag). Reads see the
// value as it stands; a write that changes it bumps one count, so a world syncing with its colliders
// compares their fields only after some collider field changed, and not in every step and query.
#include <atomic>
#include <cstdint>
#include <type_traits>

#include "platform/scene/Reflect.h"

namespace platform {

// Writes to any collider's fields so far (never goes back).
inline std::atomic<uint64_t>& ShapeFieldWrites() {
    static std::atomic<uint64_t> writes{0};
    return writes;
}

namespace shape_field {
// Exactly the same value, as the world's comparison sees it; other types count every write as a change.
template <class T> bool Same(const T& a, const T& b) {
    if constexpr (std::is_arithmetic_v<T>)
        return a == b;
    else if constexpr (std::is_same_v<T, Vector3>)
        return a.x == b.x && a.y == b.y && a.z == b.z;
    else
        return false;
}
} // namespace shape_field

template <class T> class ShapeField {
public:
    ShapeField() = default;
    ShapeField(const T& v) : value_(v) {} // NOLINT: initialised like the value it holds
    ShapeField(const ShapeField& o) : value_(o.value_) {}
    ShapeField& operator=(const ShapeField& o) { return *this = o.value_; }
    ShapeField& operator=(const T& v) {
        if (!shape_field::Same(value_, v)) Written();
        value_ = v;
        return *this;
    }
    operator const T&() const { return value_; } // NOLINT: reads like the value
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    static void Written() { ShapeFieldWrites().fetch_add(1, std::memory_order_relaxed); }
    T value_{};
};

template <class T> struct Codec<ShapeField<T>> {
    static constexpr const char* name = Codec<T>::name;
    static void Read(ShapeField<T>& v, const Json& j, const ReadContext& c) {
        T t = v;
        Codec<T>::Read(t, j, c);
        v = t;
    }
    static Json Write(const ShapeField<T>& v) { return Codec<T>::Write(v.get()); }
    static void Copy(ShapeField<T>& d, const ShapeField<T>& s, const CopyContext& c) {
        T t = d;
        Codec<T>::Copy(t, s.get(), c);
        d = t;
    }
};

} // namespace platform
