/*
 * Defines matching pairs of classes whose virtual calls only bump a counter: engine behaviours,
 * registered by name at the end, and plain classes built by MakePlain. A kind number links the two
 * sides, as UpdateTypeName gives the behaviour's name for the kind that MakePlain builds. Contact
 * calls add up in one static counter per side.
 */
#include "bench/PlainCalls.h"

#include "platform/scene/Reflect.h"

namespace bench {
namespace {

// K isn't used in the body; it only makes each kind a distinct type with its own OnUpdate.
template <int K> class BenchUpdate : public platform::Behaviour {
public:
    int ticks = 0;
    void OnUpdate() override;
};
template <int K> void BenchUpdate<K>::OnUpdate() {
    ++ticks;
}

template <int K> struct Plain : PlainBase {
    int ticks = 0;
    // Pads the object to the behaviour's size: if that were 64 bytes, with a base of 8 and an int
    // of 4, this would be 52.
    char payload[sizeof(BenchUpdate<K>) - sizeof(PlainBase) - sizeof(int)] = {};
    void Update() override;
};
template <int K> void Plain<K>::Update() {
    ++ticks;
}

static_assert(sizeof(Plain<0>) == sizeof(BenchUpdate<0>));

int64_t g_behaviourCalls = 0;

class BenchContacts : public platform::Behaviour {
public:
    void OnTriggerBegin(platform::Collider&) override { ++g_behaviourCalls; }
    void OnTriggerHold(platform::Collider&) override { ++g_behaviourCalls; }
    void OnTriggerEnd(platform::Collider&) override { ++g_behaviourCalls; }
    void OnContactBegin(const platform::Contact&) override { ++g_behaviourCalls; }
    void OnContactHold(const platform::Contact&) override { ++g_behaviourCalls; }
    void OnContactEnd(const platform::Contact&) override { ++g_behaviourCalls; }
};

} // namespace

// Returns a reference, so a caller can reset the count as well as read it.
int64_t& BehaviourContactCalls() {
    return g_behaviourCalls;
}

namespace {
struct PlainScreen {
    int width = 1280;
};
PlainScreen g_screen;
PlainScreen* g_screenPointer = &g_screen;
} // namespace

int PlainScreenWidth() {
    return g_screenPointer->width;
}

int64_t PlainReceiver::calls = 0;
void PlainReceiver::OnContact(int, PlainReceiver&) {
    ++calls;
}
void PlainReceiver::OnTrigger(int, PlainReceiver&) {
    ++calls;
}

std::unique_ptr<PlainBase> MakePlain(int kind) {
    // The remainder wraps larger numbers: 5 gives Plain<1>, and UpdateTypeName(5) the matching
    // "BenchUpdate1".
    switch (kind % kKinds) {
    case 0:
        return std::make_unique<Plain<0>>();
    case 1:
        return std::make_unique<Plain<1>>();
    case 2:
        return std::make_unique<Plain<2>>();
    default:
        return std::make_unique<Plain<3>>();
    }
}

const char* UpdateTypeName(int kind) {
    static const char* const kNames[kKinds] = {"BenchUpdate0", "BenchUpdate1", "BenchUpdate2",
                                               "BenchUpdate3"};
    return kNames[kind % kKinds];
}

} // namespace bench

using BenchUpdate0 = bench::BenchUpdate<0>;
using BenchUpdate1 = bench::BenchUpdate<1>;
using BenchUpdate2 = bench::BenchUpdate<2>;
using BenchUpdate3 = bench::BenchUpdate<3>;
// These names must stay the same as the strings in UpdateTypeName.
PLATFORM_REGISTER(BenchUpdate0, platform::Behaviour, FIELDS(ticks))
PLATFORM_REGISTER(BenchUpdate1, platform::Behaviour, FIELDS(ticks))
PLATFORM_REGISTER(BenchUpdate2, platform::Behaviour, FIELDS(ticks))
PLATFORM_REGISTER(BenchUpdate3, platform::Behaviour, FIELDS(ticks))
using BenchContacts = bench::BenchContacts;
PLATFORM_REGISTER(BenchContacts, platform::Behaviour)
