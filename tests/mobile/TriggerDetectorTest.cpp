// The two achievement triggers: only the hero's body (a collider with a body tagged "Player") counts, and
// the stream's one only while its pass-without-dying challenge holds.
#include <gtest/gtest.h>

#include "hero/withoutdying.h"
#include "mobile/PlayServiceControl.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"

using Zorvik::Services::PlayServiceControl;

namespace {

// Each test builds a level around one detector, moves objects into its box and reads the unlock
// requests recorded as world events.
struct Detectors : hazardtest::Level {
    void Build(const std::string& extra, bool signIn = true) {
        // Sign-in happens here, before a test moves anything into the trigger; passing false skips
        // both service calls.
        Level::Build(extra, {}, 0);
        if (signIn) {
            PlayServiceControl::initialize();
            PlayServiceControl::signIn();
        }
        w->Step(3);
    }
    // Ids come back in event order with repeats kept, so one entry into the trigger may yield
    // several equal ids.
    std::vector<std::string> Unlocks() {
        std::vector<std::string> ids;
        for (const auto& e : w->Events("service.request"))
            if (e.data["kind"] == "gameService.unlock") ids.push_back(e.data["id"]);
        return ids;
    }
    // Sets the position directly, with no travel in between, then steps so that the overlap can be
    // noticed. Height 1 and depth 0 match the detector's centre.
    void Move(const std::string& name, float x) {
        w->Object(name).transform().SetPosition(Vector3(x, 1, 0));
        w->Step(2);
    }
};

// The box is 2 wide around x = 10, so it spans 9 to 11. `keys` is spliced in right after the
// type's value and must therefore start with a comma.
std::string Detector(const std::string& type, const std::string& keys = "") {
    return R"({"name": "Detector", "position": [10, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": ")" +
           type + R"(")" + keys + "}]}";
}

// Starts with a comma because it is appended to the detector's object. Both objects begin far
// outside the box, at 60 and 80.
const char* kOthers = R"(,
    {"name": "Crate", "tag": "Pushable", "position": [60, 1, 0], "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "Bare", "tag": "Player", "position": [80, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true}]})";

TEST_F(Detectors, TheSwingAndMissTriggerUnlocksOnlyForTheHerosBody) {
    Build(Detector("SwingAndMissDetector") + kOthers);
    Move("Crate", 10); // a body, not the hero's
    Move("Bare", 10);  // tagged "Player" but without a body
    EXPECT_TRUE(Unlocks().empty());
    Move("Player", 10); // his probe and push volume enter too: one unlock per collider of his body
    const auto ids = Unlocks();
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids)
        EXPECT_EQ(id, "placeholder-mobile-ach-swing-and-miss");
}

TEST_F(Detectors, NobodySignedInMeansNoUnlockRequest) {
    Build(Detector("SwingAndMissDetector"), false);
    Move("Player", 10);
    EXPECT_TRUE(Unlocks().empty());
}

TEST_F(Detectors, TheStreamTriggerUnlocksOnlyWhileItsChallengeHolds) {
    const struct {
        const char* name;
        const char* check;
        bool failed;
        bool unlocks;
    } cases[] = {
        {"no challenge set", "", false, false},
        {"challenge holds", R"(, "deathCheck": "Challenge")", false, true},
        {"challenge failed", R"(, "deathCheck": "Challenge")", true, false},
    };
    // Each case needs a fresh event log from Build, or the unlock of the second case would show up
    // in the third.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Detector("NoSwimmingDetector", c.check) +
              R"(, {"name": "Challenge", "components": [{"type": "withoutdying"}]})");
        if (c.failed) {
            w->Get<withoutdying>("Challenge").start();
            // The failure is produced through the black-out's alpha, set after start() and
            // followed by a step so the challenge can see it.
            w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
            w->Step();
            ASSERT_FALSE(w->Get<withoutdying>("Challenge").didNotDie());
        }
        Move("Player", 10);
        const auto ids = Unlocks();
        EXPECT_EQ(!ids.empty(), c.unlocks);
        for (const auto& id : ids)
            EXPECT_EQ(id, "placeholder-mobile-ach-nodie-stream");
    }
}

} // namespace
