// The demo level's dog with data/scripts/dog.json: the meeting, a double jump with the dog in the bag, a
// drop and a pickup, control handed to the dog and taken back. The script waits out a new game's intro,
// so it plays the same as `corvel run` plays it (a new game) and as a continue.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/PlayerMove.h"
#include "hero/TuvoController.h"
#include "hero/pickupTuvo.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "tests/hero/DemoStart.h"

using platform::testing::World;

namespace {

const std::string kData = std::string(CORVEL_SOURCE_DIR) + "/data/";
// The frames the script leaves for a new game's intro before its first entry.
constexpr int kIntro = 180;

struct Moment {
    int frame = -1;
    void Mark(int f) {
        if (frame < 0) frame = f;
    }
};

class DemoDog : public ::testing::TestWithParam<bool> {};

TEST_P(DemoDog, TheScriptShowsTheMeetingADoubleJumpADropAPickupAndBothSwitches) {
    const bool asContinue = GetParam();
    auto w = asContinue ? herotest::DemoFromItsStart() : World::FromFile(kData + "scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kData + "scripts/dog.json");
    auto& bag = w->Get<pickupTuvo>("Player");
    auto& move = w->Get<PlayerMove>("Player");
    Moment inBag, dogControlled, heroBack, dogJumped;
    bool dogShownOut = true, dogHiddenInBag = true;
    const auto& hips = w->Object("TUVO/Body/Hips").transform();
    auto& machine = w->Get<platform::Animator>("TUVO");
    for (int f = 1; f <= kIntro + 470; ++f) {
        script.Apply(f);
        const bool spunIn = machine.currentStateName(0) == "IdleInBag";
        w->Step();
        if (bag.grabbed) inBag.Mark(f);
        if (move.TuvoMode) {
            dogControlled.Mark(f);
            EXPECT_EQ(w->Object("TUVO").tag, "Player") << f;
            if (w->Object("TUVO").transform().position().y > 1.5f) dogJumped.Mark(f);
        }
        if (dogControlled.frame > 0 && !move.TuvoMode) heroBack.Mark(f);
        // Out of the bag the dog is drawn at full size; sitting in the bag it is shrunk away.
        if (!bag.grabbed && hips.localScale() != Vector3::one()) dogShownOut = false;
        if (bag.grabbed && spunIn && hips.localScale() != Vector3::zero()) dogHiddenInBag = false;
    }
    auto count = [&](const std::string& path) {
        int n = 0;
        for (const auto& e : w->Events("audio.oneshot"))
            if (e.data["path"] == path) ++n;
        return n;
    };
    EXPECT_EQ(count("event:/Corvel/Corvel_Pickup_Tuvo_First_Time"), 1);
    EXPECT_NEAR(inBag.frame, kIntro + 12 + 120, 2); // four seconds after the press
    EXPECT_EQ(count("event:/Corvel/Corvel_Double_Jump"), 1);
    EXPECT_EQ(count("event:/Corvel/Corvel_Drop_Tuvo"), 2);
    EXPECT_EQ(count("event:/Corvel/Corvel_Pickup_Tuvo"), 3);
    EXPECT_EQ(dogControlled.frame, kIntro + 350);
    EXPECT_GT(dogJumped.frame, kIntro + 375);
    EXPECT_EQ(heroBack.frame, kIntro + 440); // the dog button beside the hero takes control back
    EXPECT_TRUE(bag.grabbed && bag.haveTuvo);
    EXPECT_EQ(w->Object("Player").tag, "Player");
    EXPECT_TRUE(dogShownOut);
    EXPECT_TRUE(dogHiddenInBag);
    EXPECT_TRUE(w->Object("TUVO/Body/Hips/Torso").GetComponent<platform::Renderer>()->enabled());
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Starts, DemoDog, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Continue" : "NewGame"; });

} // namespace
