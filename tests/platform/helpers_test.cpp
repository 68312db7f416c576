// Small helpers the game relies on: byte encoding, integer parsing, key templates, multicast events,
// named messages; and the tests' temporary directories.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Prelude.h"
#include "platform/core/Bytes.h"
#include "platform/core/Event.h"
#include "platform/core/Text.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

namespace {

TEST(Bytes, IntegersAndFloatsAreLittleEndian) {
    uint8_t b[4];
    // 10007 is 0x2717, so the low byte 0x17 comes first and 0x27 second.
    platform::WriteInt32LE(b, 10007);
    EXPECT_EQ(b[0], 0x17);
    EXPECT_EQ(b[1], 0x27);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(platform::ReadInt32LE(b), 10007);
    // In two's complement -2 is 0xFFFFFFFE, so the last byte, the highest, is 0xFF and carries the
    // sign.
    platform::WriteInt32LE(b, -2);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(platform::ReadInt32LE(b), -2);
    // 1.0f has the bit pattern 0x3F800000, stored here lowest byte first.
    platform::WriteFloatLE(b, 1.0f);
    EXPECT_EQ((std::vector<uint8_t>(b, b + 4)), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(platform::ReadFloatLE(b), 1.0f);
}

TEST(Text, IntegerParsingIsTotal) {
    struct Case {
        const char* text;
        // For text that is no integer this is the fallback, -1, which the loop passes in. A number
        // out of range still counts as ok and takes the nearest limit: 2147483648 is one above
        // INT_MAX and gives INT_MAX, while -2147483648 is INT_MIN itself.
        int value;
        bool ok;
    } cases[] = {{"12", 12, true},
                 {"-7", -7, true},
                 {" 3 ", 3, true},
                 {"", -1, false},
                 {"abc", -1, false},
                 {"12a", -1, false},
                 {"99999999999", INT_MAX, true},
                 {"-99999999999", INT_MIN, true},
                 {"2147483648", INT_MAX, true},
                 {"-2147483648", INT_MIN, true},
                 {"+", -1, false}};
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the parser must write the flag on success
        // and on failure alike.
        bool ok = !c.ok;
        EXPECT_EQ(platform::ParseIntSaturating(c.text, -1, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(platform::Format("Checkpoint_{0}_Unlocked", "CheckPoint12"),
              "Checkpoint_CheckPoint12_Unlocked");
}

TEST(Event, SubscriptionsEndWithTheirOwner) {
    platform::Event<int> ev;
    std::vector<int> got;
    ev.Raise(1); // nobody listens: nothing happens
    {
        // The subscription object holds the handler in place: Reset() or the end of its scope
        // removes it.
        platform::Subscription a = ev.Subscribe([&](int v) { got.push_back(v); });
        platform::Subscription b = ev.Subscribe([&](int v) { got.push_back(v * 10); });
        ev.Raise(2);
        b.Reset();
        ev.Raise(3);
    }
    ev.Raise(4);
    // Raise(2) reaches both handlers in the order they subscribed and gives 2 and 20. Raise(3)
    // comes after b's reset and gives 3. Raise(4) comes after the block and reaches nobody.
    EXPECT_EQ(got, (std::vector<int>{2, 20, 3}));
    EXPECT_EQ(ev.handlerCount(), 0u);
}

TEST(Event, AHandlerRemovedDuringARaiseIsNotCalled) {
    platform::Event<> ev;
    int calls = 0;
    // Declared ahead of first because that handler captures it by reference; it gets its
    // subscription only afterwards, which also puts its handler second in the order.
    platform::Subscription second;
    platform::Subscription first = ev.Subscribe([&] {
        ++calls;
        second.Reset();
    });
    // Adds 100 so that a wrong call would show clearly: the total would be 101 instead of 1.
    second = ev.Subscribe([&] { calls += 100; });
    ev.Raise();
    EXPECT_EQ(calls, 1);
}

class Receiver : public Behaviour {
public:
    int pings = 0;
    void Ping() { ++pings; }
};
// METHODS(Ping) makes the method reachable by its name, which SendMessage needs; FIELDS alone
// would not do.
PLATFORM_REGISTER(Receiver, platform::Behaviour, FIELDS(pings), METHODS(Ping))

TEST(Message, ANamedMessageReachesEveryAnsweringComponentOrLogsAnError) {
    platform::testing::World w(R"({"objects": [
        {"name": "A", "components": [{"type": "Receiver"}, {"type": "Receiver"}]}, {"name": "B"}]})");
    w.Object("A").SendMessage("Ping");
    auto both = w.Object("A").GetComponents<Receiver>();
    EXPECT_EQ(both[0]->pings, 1);
    EXPECT_EQ(both[1]->pings, 1);
    EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
    // "B" has no components, so nothing answers. That is logged as an error and does not throw.
    w.Object("B").SendMessage("Ping");
    EXPECT_TRUE(w.Logged("SendMessage Ping has no receiver", platform::LogLevel::Error));
}

TEST(TempDir, EachIsNewAndEmptyAndGoesWithAllItHolds) {
    namespace fs = std::filesystem;
    std::string gone;
    {
        // Two directories with the same prefix live at once, so the prefix alone cannot make the
        // path.
        const platform::testing::TempDir a("corvel-helpers"), b("corvel-helpers");
        ASSERT_NE(a.path(), b.path());
        // rfind with position 0 matches only at the start, so a result of 0 means the name begins
        // with the prefix.
        EXPECT_EQ(fs::path(a.path()).filename().string().rfind("corvel-helpers-", 0), 0u) << a.path();
        ASSERT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        fs::create_directories(a / "sub/deeper");
        std::ofstream(a / "sub/deeper/file.txt") << "x";
        EXPECT_TRUE(fs::exists(a.path() + "/sub/deeper/file.txt"));
        // The path is copied out because a is destroyed at the end of this block, and the check
        // after it needs the name.
        gone = a.path();
    }
    EXPECT_FALSE(fs::exists(gone));
}

TEST(TestWorld, AWorldWhoseEngineFailsToStartLeavesNoDirectoryBehind) {
    namespace fs = std::filesystem;
    // Both are made before TMPDIR is changed, so that root cannot land inside tmp, which has to be
    // empty at the end.
    const platform::testing::TempDir tmp("corvel-tmpdir"), root("corvel-badproject");
    std::ofstream(root / "project.json") << "not json";
    platform::testing::WorldOptions o;
    o.dataRoot = root.path();
    const char* was = std::getenv("TMPDIR");
    // Copied because a later setenv may invalidate the pointer getenv returned. After that was
    // serves only to tell an unset variable from an empty one.
    const std::string before = was ? was : "";
    setenv("TMPDIR", tmp.path().c_str(), 1); // where the world makes its user data directory
    EXPECT_THROW(platform::testing::World{o}, platform::LoadError);
    if (was)
        setenv("TMPDIR", before.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

} // namespace
