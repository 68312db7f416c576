#pragma once
// Enter, stay and exit of touching collider pairs, worked out from Bullet's manifolds after each step.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

class btDispatcher;

namespace platform {

struct PairKey {
    uint64_t lo = 0, hi = 0;
    auto operator<=>(const PairKey&) const = default;
};

class ContactTracker {
public:
    // Collects the pairs touching now, sorted by their colliders' creation order.
    void Scan(btDispatcher& dispatcher);
    // Compares them with the previous step's and calls the behaviours on both sides.
    void Dispatch();

private:
    struct Pair {
        PairKey key;
        Ref<Collider> a, b; // a has the lower creation index
        bool trigger = false;
    };
    bool WasTouching(const PairKey& key) const;
    enum class Phase { Enter, Stay, Exit };
    static void Deliver(Collider& self, Collider& other, bool trigger, Phase phase,
                        const Ref<Collider>& selfRef, const Ref<Collider>& otherRef);
    static const ContactReceivers& ReceiversOf(Collider& c, Rigidbody* body);

    std::vector<Pair> previous_, current_;
};

} // namespace platform
