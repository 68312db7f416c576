#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

struct TypeInfo;

// A stable handle: slot index plus the slot's generation when the handle was taken.
struct ObjectId {
    uint32_t index = 0; // 0 is "none"
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Thrown when code follows a reference whose target is gone or was never set. The frame loop catches it
// at the boundary of each callback and routine step, logs it and goes on.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// Base of everything a Ref can point at (objects and components). Registers itself in the process-wide
// slot table on construction; the slot's generation is bumped when it is freed, so old handles read
// absent.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // The registered type, or null for a type that never registered.
    virtual const TypeInfo* Type() const { return nullptr; }
    // For log lines: object name, plus the component type for components.
    virtual std::string DisplayName() const { return {}; }

    // Looks a handle up; null once the object is gone.
    static Object* Resolve(ObjectId id);
    // Count of live objects (for tests and leak checks).
    static size_t LiveCount();
    // Bumped whenever an object is made or destroyed: what a cache took from objects holds while it reads
    // the same.
    static uint64_t Epoch();

private:
    ObjectId id_;
};

} // namespace platform
