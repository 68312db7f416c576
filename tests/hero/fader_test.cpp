// The older fader: the kill fade to 0.6 and the damage death it ends in, its reset signal, the dog
// carrier's distance fade and the hurt dimming that the clearing steps hold at a balance, and the
// scene-start clearing of its own overlay.
#include <gtest/gtest.h>

#include "hero/Health.h"
#include "hero/screenfaderInOut.h"
#include "hero/tuvoGrab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"

namespace {

struct Fader : hazardtest::Level {
    // The hero with hit points that respawn at (-20, 1, 0), a death sound to count his deaths by, and
    // the fader's overlay at `alpha`.
    void Build(float alpha = 0, const std::string& extra = "", int settleFrames = 3) {
        hazardtest::Options o;
        o.health_json = R"({"type": "Health", "currentHealth": 3, "loadDelay": 2, "respawn": true,
                            "deadSound": "dead"})";
        Level::Build(extra, o, 0);
        overlay().color = Color(0, 0, 0, alpha);
        hp().respawnPos = Vector3(-20, 1, 0);
        w->Step(settleFrames);
    }
    screenfaderInOut& fader() { return w->Get<screenfaderInOut>("screenfadeInOut"); }
    platform::ScreenTexture& overlay() { return w->Get<platform::ScreenTexture>("screenfadeInOut"); }
    Health& hp() { return w->Get<Health>("Player"); }
    int Deaths() const {
        int n = 0;
        for (const auto& e : w->Events("audio.clip"))
            if (e.data["clip"] == "dead") ++n;
        return n;
    }
    // The older dog carrier on the hero, holding the dog; its own frame is not run.
    tuvoGrab& HoldDog() {
        auto* carrier = w->Object("Player").AddComponent<tuvoGrab>();
        carrier->SetEnabled(false);
        carrier->tuvoisgrabbed = true;
        return *carrier;
    }
};

// The hero here has no older dog carrier: holding no dog, the kill runs to the death.
TEST_F(Fader, AKillDarkensToPointSixInAboutAFifthOfASecondAndEndsInTheDamageDeathWithTheResetSignal) {
    Build();
    MoveHero(10);
    fader().killPlayer = true;
    int deathFrame = 0, blackFrames = 0;
    float alphaBefore = 0;
    for (int f = 1; f <= 30; ++f) {
        const float before = overlay().color.a;
        w->Step();
        if (!deathFrame && Deaths() == 1) {
            deathFrame = f;
            alphaBefore = before;
            EXPECT_TRUE(fader().isblack);
            EXPECT_FALSE(fader().killPlayer);
            EXPECT_EQ(w->Object("Player").transform().position(), Vector3(-20, 1, 0));
        }
        if (fader().isblack) ++blackFrames;
    }
    // Each frame darkens by 5 x frame time and the delayed clearing steps take a little back: 0.6 comes
    // in the sixth frame, 0.2 s.
    EXPECT_EQ(deathFrame, 6);
    EXPECT_GT(alphaBefore, 0.5f);
    EXPECT_LT(alphaBefore, 0.6f);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_GE(blackFrames, 1);
    EXPECT_LE(blackFrames, 2); // the signal holds until the overlay is back at 0.5
    w->StepSeconds(1);
    EXPECT_LE(overlay().color.a, 0.001f);
    EXPECT_FALSE(overlay().enabled());
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST_F(Fader, AKillWhileTheOlderCarrierHoldsTheDogPutsTheDogAtTheRespawnPointAndBrakesIt) {
    Build();
    HoldDog();
    w->Get<platform::Rigidbody>("TUVO").constraints = platform::Freeze::All;
    // Near the hero, so the distance fade stays out of it.
    w->Object("TUVO").transform().SetPosition(Vector3(-2, 0.5f, 0));
    w->Step();
    fader().killPlayer = true;
    while (Deaths() == 0 && w->time() < 2)
        w->Step();
    ASSERT_EQ(Deaths(), 1);
    EXPECT_EQ(w->Object("TUVO").transform().position(), Vector3(-20, 1, 0));
    EXPECT_EQ(w->Get<platform::Rigidbody>("TUVO").drag, 999);
    w->StepSeconds(0.15);
    EXPECT_EQ(w->Get<platform::Rigidbody>("TUVO").drag, 0);
}

TEST_F(Fader, TheDogDistanceFadeAndTheHurtDimmingSettleBelowPointSixWithoutADeath) {
    const struct {
        const char* name;
        bool far, hurt;
        float low, high; // where the balance lies
    } cases[] = {
        {"the carried dog 400 away", true, false, 0.3f, 0.37f},
        {"the hero hurt", false, true, 0.11f, 0.16f},
        {"neither", false, false, 0, 0.001f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        if (c.far) HoldDog();
        if (c.hurt) hp().currentHealth = 2;
        float lowest = 1, highest = 0;
        for (int f = 0; f < 90; ++f) {
            w->Step();
            if (c.hurt) hp().reallyDead = false; // hurt for good, without his own death coming
            if (f >= 60) {
                lowest = std::min(lowest, overlay().color.a);
                highest = std::max(highest, overlay().color.a);
            }
        }
        EXPECT_GE(lowest, c.low);
        EXPECT_LE(highest, c.high);
        EXPECT_EQ(overlay().enabled(), c.far || c.hurt);
        EXPECT_EQ(Deaths(), 0);
        EXPECT_FALSE(fader().isblack);
    }
}

// Dark at 0.6 or more in its first frame, a black start is also one damage death with the reset signal:
// the older components restore their start state once more.
TEST_F(Fader, TheSceneStartClearsABlackOverlayAndSwitchesItOffAfterOneResetSignal) {
    Build(1, "", 0);
    int black = 0;
    for (int f = 0; f < 45; ++f) {
        w->Step();
        if (fader().isblack) ++black;
    }
    EXPECT_EQ(black, 1);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_FALSE(fader().sceneStarting);
    EXPECT_EQ(overlay().color.a, 0);
    EXPECT_FALSE(overlay().enabled());
}

} // namespace
