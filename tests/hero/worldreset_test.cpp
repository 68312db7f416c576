// The world reset as a resettable component sees it: the blackout flag read each frame from the hero's
// life controller, restores by assignment repeated over the blackout, and a once-per-blackout latch.
#include <gtest/gtest.h>

#include "hero/WorldReset.h"
#include "hero/lifeControl.h"
#include "platform/testing/World.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HeroScene.h"

using platform::testing::World;

namespace {

// A prop that wanders during play and goes back to its start pose in every blackout frame; the first
// blackout frame also counts one "despawn" (a step that must happen once per blackout).
class WanderingProp : public Behaviour {
public:
    int despawns = 0;
    int restores = 0;
    void OnCreated() override {
        reset_.Find();
        start_.Capture(transform(), Space::Self);
    }
    void OnUpdate() override {
        if (reset_.noOneCanSee()) {
            start_.Restore(transform());
            ++restores;
            if (latch_.Take()) ++despawns;
            return;
        }
        latch_.Arm();
        transform().Translate(Vector3(1, 0, 0), Space::World);
        transform().Rotate(Vector3(0, 0, 10));
    }

private:
    WorldReset reset_;
    WorldReset::Pose start_;
    WorldReset::Latch latch_;
};
PLATFORM_REGISTER(WanderingProp, platform::Behaviour, FIELDS(despawns, restores))

std::string WithProp() {
    std::string scene = herotest::HeroScene();
    const size_t end = scene.rfind(']');
    return scene.substr(0, end) +
           R"(, {"name": "Holder", "position": [10, 0, 0], "rotation": [0, 30, 0], "children": [
                {"name": "Prop", "position": [1, 2, 3], "components": [{"type": "WanderingProp"}]}]})" +
           scene.substr(end);
}

TEST(WorldReset, EveryBlackoutFrameRestoresTheSamePoseAndTheLatchedStepRunsOncePerBlackout) {
    World w(WithProp());
    auto& prop = w.Get<WanderingProp>("Prop");
    Transform& t = w.Object("Prop").transform();
    w.Step(10);
    ASSERT_GT(Vector3::Distance(t.localPosition(), Vector3(1, 2, 3)), 5);
    for (int blackout = 1; blackout <= 2; ++blackout) {
        w.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
        int darkFrames = 0;
        for (int i = 0; i < 60; ++i) {
            w.Step();
            if (!w.Get<lifeControl>("Player").noOneCanSee) break;
            ++darkFrames;
            EXPECT_NEAR(Vector3::Distance(t.localPosition(), Vector3(1, 2, 3)), 0, 1e-4);
            EXPECT_NEAR(Quaternion::Angle(t.localRotation(), Quaternion::identity()), 0, 1e-3);
        }
        EXPECT_GT(darkFrames, 3);
        EXPECT_EQ(prop.despawns, blackout);
        w.Step(5); // normal play again: wanders off and re-arms the latch
        EXPECT_GT(Vector3::Distance(t.localPosition(), Vector3(1, 2, 3)), 3);
    }
}

TEST(WorldReset, WithoutTheHerosLifeControlTheCallEndsAndTheNextFrameTriesAgain) {
    World w(R"({"objects": [{"name": "Prop", "components": [{"type": "WanderingProp"}]}]})");
    w.Step(3);
    EXPECT_EQ(w.Object("Prop").transform().position().x, 0); // the call ended before any move
    EXPECT_EQ(w.Logs(platform::LogLevel::Error).size(), 3u);
}

} // namespace
