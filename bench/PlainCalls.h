#pragma once
// The two sides of the dispatch and contact benchmarks, defined in their own translation unit so that
// neither side's calls can be devirtualised or inlined: four behaviour types and four plain types of the
// same sizes, each with one out-of-line per-frame call that bumps a counter; and contact receivers.
#include <cstdint>
#include <memory>

#include "platform/scene/Behaviour.h"

namespace bench {

constexpr int kKinds = 4;

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

// One of the four plain types (kind 0 to 3), as large as the behaviour of that kind.
std::unique_ptr<PlainBase> MakePlain(int kind);
// The registered name of the behaviour of that kind.
const char* UpdateTypeName(int kind);

// The contact benchmark's receivers: a behaviour ("BenchContacts") whose six contact callbacks count
// themselves, and a plain game's receiver doing the same.
int64_t& BehaviourContactCalls();
struct PlainReceiver {
    virtual ~PlainReceiver() = default;
    // Phase 0 enter, 1 stay, 2 exit.
    virtual void OnContact(int phase, PlainReceiver& other);
    virtual void OnTrigger(int phase, PlainReceiver& other);
    static int64_t calls;
};

// A value reached through a pointer held in another translation unit: the plain side of a module lookup.
int PlainScreenWidth();

} // namespace bench
