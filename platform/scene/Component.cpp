/*
 * Allocates components from pools by size and answers common queries through the owning object.
 * Freed blocks go on their pool's free list and are handed out again before new room is cut from a
 * chunk. The pools take no lock, so components must not be created or deleted on two threads at
 * once.
 */
#include "platform/scene/Component.h"

#include "platform/core/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Transform.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace platform {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // let the sanitizer see every allocation
#else
constexpr bool kPooled = true;
#endif
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 1024;
constexpr size_t kChunk = 64 * 1024;

struct Pool {
    std::vector<void*> freeList;
    char* next = nullptr;
    char* end = nullptr;
};
// Never freed: chunks live as long as the process, like the type registry.
Pool* Pools() {
    // Indexed by rounded size over kGrain, so 1024 bytes needs slot 64 and the array 65 entries.
    static Pool* pools = new Pool[kLargest / kGrain + 1];
    return pools;
}
} // namespace

void* Component::operator new(size_t size) {
    // Rounds up to a multiple of 16: 40 bytes become 48 and use pool 3.
    size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (!kPooled || rounded > kLargest) return ::operator new(size);
    Pool& pool = Pools()[rounded / kGrain];
    if (!pool.freeList.empty()) {
        void* p = pool.freeList.back();
        pool.freeList.pop_back();
        return p;
    }
    // Compares the room left, not next + rounded: before the first chunk both are null, and offsetting a
    // null pointer is undefined.
    if (static_cast<size_t>(pool.end - pool.next) < rounded) {
        // What is left of the old chunk stays unused: 48-byte blocks fill 65520 of 65536 bytes and
        // leave 16.
        pool.next = static_cast<char*>(::operator new(kChunk));
        pool.end = pool.next + kChunk;
    }
    void* p = pool.next;
    pool.next += rounded;
    return p;
}

// The size must lead to the same pool as in operator new; the virtual destructor supplies that of
// the real type.
void Component::operator delete(void* p, size_t size) noexcept {
    size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (!kPooled || rounded > kLargest) return ::operator delete(p);
    Pools()[rounded / kGrain].freeList.push_back(p);
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->tag == t;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Outside the world only the flag changes.
    if (owner_ && owner_->inWorld_) Lifecycle::Current().RefreshLive(*this);
}

const TypeInfo* Component::Type() const {
    return TypeRegistry::Find(typeid(*this));
}

std::string Component::DisplayName() const {
    const TypeInfo* t = Type();
    return (owner_ ? owner_->name : std::string("?")) + "." + (t ? t->name : std::string("component"));
}

bool Component::ReadExtra(std::string_view, Json&) const {
    return false;
}
bool Component::WriteExtra(std::string_view, const Json&) {
    return false;
}

} // namespace platform
