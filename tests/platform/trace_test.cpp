// The event trace: a bounded window however long the run, listeners that change the listener list, and
// the test world that keeps every event of its own life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "platform/core/Trace.h"
#include "platform/testing/World.h"

using platform::Trace;
using platform::testing::World;

namespace {

// Emits one log event per frame, numbered by the frame counter, so the tests can tell from a
// message which frame it came from.
class Ticker : public Behaviour {
public:
    void OnUpdate() override { Debug::Info("tick " + std::to_string(Time::frameCount())); }
};
PLATFORM_REGISTER(Ticker, platform::Behaviour, )

TEST(Trace, KeepsTheLatestWindowWhileTheWorldKeepsEverything) {
    World w(R"({"objects": [{"name": "T", "components": [{"type": "Ticker"}]}]})");
    // Three windows' worth of frames, one log event in each, so the trace has to drop old events,
    // "tick 1" among them.
    const int frames = static_cast<int>(3 * Trace::kWindow);
    w.Step(frames);
    EXPECT_EQ(Trace::Events().size(), Trace::kWindow);
    // At least, not exactly: the running total counts dropped events too, and events other than
    // the ticks may be among them.
    EXPECT_GE(Trace::Emitted(), static_cast<uint64_t>(frames));
    EXPECT_EQ(Trace::Events().back().data["message"], "tick " + std::to_string(frames));
    EXPECT_LE(Debug::Captured().size(), Trace::kWindow);
    auto logs = w.Events("log");
    ASSERT_EQ(logs.size(), static_cast<size_t>(frames));
    EXPECT_EQ(logs.front().data["message"], "tick 1");
    EXPECT_EQ(w.Logs(platform::LogLevel::Info).size(), static_cast<size_t>(frames));
    EXPECT_TRUE(w.Logged("tick 1"));
}

TEST(Trace, ListenersMayRemoveAndAddListenersWhileAnEventIsDelivered) {
    std::vector<std::string> calls;
    int self = 0, later = 0, added = 0;
    // The listener reads its own id by reference, because AddListener returns the id after the
    // lambda is built. During "one" it removes itself while running, cancels "later" before its
    // turn, and adds a listener that must wait for "two".
    self = Trace::AddListener([&](const platform::TraceEvent& e) {
        calls.push_back("self " + e.kind);
        Trace::RemoveListener(self);
        Trace::RemoveListener(later);
        added =
            Trace::AddListener([&](const platform::TraceEvent& e2) { calls.push_back("added " + e2.kind); });
    });
    later = Trace::AddListener([&](const platform::TraceEvent& e) { calls.push_back("later " + e.kind); });
    Trace::Emit("one");
    Trace::Emit("two");
    // The added listener holds a reference to the local vector, so it is removed before that
    // vector goes out of scope.
    Trace::RemoveListener(added);
    EXPECT_EQ(calls, (std::vector<std::string>{"self one", "added two"}));
}

} // namespace
