// The pass-without-dying challenge with its latches, the streaming zone, the chapter card and the debug
// checkpoint selector's buttons.
#include <gtest/gtest.h>

#include "hero/checkPointJumper.h"
#include "hero/checkTuvo.h"
#include "hero/loader.h"
#include "hero/withoutdying.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/SceneManager.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"

namespace {

// Drives scene components through trigger volumes and checks the state they leave behind. Latch
// produces the JSON of a volume reaching 1 unit either side of x, and two of them arm and finish
// the challenge. Tests move the hero or a camera probe into a volume, then step so that the
// contact is handled before anything is read. Deaths are staged through the blackout overlay
// rather than through damage.
std::string Latch(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "triggerEnter"}]})";
}

// The volumes cover x 9 to 11 and 29 to 31, so a hero moved straight from 10 to 30 touches one at
// a time. The names must match inTrigger and outTrigger.
const std::string kChallenge = Latch("In", 10) + "," + Latch("Out", 30) + R"(,
    {"name": "Challenge", "components": [{"type": "withoutdying", "inTrigger": "In", "outTrigger": "Out"}]})";

struct Challenges : hazardtest::Level {
    withoutdying& challenge() { return w->Get<withoutdying>("Challenge"); }
    // Here moving also lets the triggers see the hero.
    void MoveHero(float x) {
        Level::MoveHero(x);
        w->Step(2);
    }
    void Die() {
        // A fully opaque blackout stands for a death here. It needs one step while still dark for
        // the challenge to notice it.
        w->Get<platform::ScreenTexture>("BlackOut").color.a = 1;
        w->Step();
        w->StepSeconds(1.5); // the blackout clears
    }
};

TEST_F(Challenges, ANeverArmedChallengeCountsAsPassed) {
    Build(kChallenge);
    Die();
    // didNotDie doesn't require a success: without arming, even a blackout leaves it true.
    EXPECT_TRUE(challenge().didNotDie());
    EXPECT_FALSE(challenge().failed);
}

TEST_F(Challenges, PassingFromTheEntryToTheExitWithoutDyingWinsAndCanBeArmedAgain) {
    Build(kChallenge);
    MoveHero(10);
    EXPECT_TRUE(challenge().hot);
    MoveHero(30);
    EXPECT_TRUE(challenge().success);
    EXPECT_FALSE(challenge().hot);
    // A win switches the component off, yet its result stays readable. A new start() must
    // therefore enable it again and clear the old success.
    EXPECT_FALSE(challenge().enabled());
    EXPECT_TRUE(challenge().didNotDie());
    challenge().start();
    EXPECT_TRUE(challenge().hot);
    EXPECT_FALSE(challenge().success);
    EXPECT_TRUE(challenge().enabled());
}

TEST_F(Challenges, ADeathWhileArmedFailsTheChallengeForTheRestOfTheScene) {
    Build(kChallenge);
    challenge().start();
    Die();
    EXPECT_TRUE(challenge().failed);
    EXPECT_FALSE(challenge().enabled());
    EXPECT_FALSE(challenge().didNotDie());
    // Failure is final: neither a direct start() nor another walk through both latches may arm the
    // challenge or clear the flag.
    challenge().start();
    EXPECT_FALSE(challenge().hot);
    MoveHero(10);
    MoveHero(30);
    EXPECT_TRUE(challenge().failed);
}

TEST_F(Challenges, AStreamingZoneShowsItsObjectsAndGeometryOnlyWhileTheCameraProbeIsInside) {
    Build(R"({"name": "Stream", "position": [10, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
                {"type": "loader", "loadobjects": ["Hut"], "loadGeometry": ["Hill"]}]},
             {"name": "Hut"}, {"name": "Hill", "components": [{"type": "MeshRenderer"}]},
             {"name": "CamProbe", "tag": "PlayerCamera", "position": [40, 1, 0], "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true}]})");
    // Both are hidden before the probe has gone anywhere near. The object is deactivated as a
    // whole, while for geometry it is the renderer that is switched off.
    EXPECT_FALSE(w->Object("Hut").activeSelf());
    EXPECT_FALSE(w->Get<platform::MeshRenderer>("Hill").enabled());
    // The hero isn't moved in this test, so the probe alone must open the zone at x 9 to 11 and
    // close it again at 40.
    w->Object("CamProbe").transform().SetPosition(Vector3(10, 1, 0));
    w->Step(2);
    EXPECT_TRUE(w->Object("Hut").activeSelf());
    EXPECT_TRUE(w->Get<platform::MeshRenderer>("Hill").enabled());
    w->Object("CamProbe").transform().SetPosition(Vector3(40, 1, 0));
    w->Step(2);
    EXPECT_FALSE(w->Object("Hut").activeSelf());
    EXPECT_FALSE(w->Get<platform::MeshRenderer>("Hill").enabled());
}

TEST_F(Challenges, TheChapterCardShowsOneAndAHalfSecondsAfterTheHeroArrivesWithTheDogInTheBag) {
    Build(R"({"name": "Card"}, {"name": "Arrival", "position": [10, 1, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
                {"type": "checkTuvo", "chapterIntro": "Card"}]})");
    EXPECT_FALSE(w->Object("Card").activeSelf());
    MoveHero(10);
    w->StepSeconds(2);
    EXPECT_FALSE(w->Object("Card").activeSelf()); // the dog is not in the bag
    // The two seconds already spent in the volume don't count. The delay runs from the moment the
    // dog is in the bag as well: nothing at 1.4 seconds, the card at 1.6.
    w->Write("Player.pickupTuvo.grabbed", true);
    w->StepSeconds(1.4);
    EXPECT_FALSE(w->Object("Card").activeSelf());
    w->StepSeconds(0.2);
    EXPECT_TRUE(w->Object("Card").activeSelf());
    MoveHero(40);
    w->StepSeconds(1);
    EXPECT_TRUE(w->Object("Card").activeSelf()); // never hidden again
}

TEST_F(Challenges, TheSelectorButtonsStoreTheStartingPointAndLoadTheLevelOrTheTitle) {
    Build(R"({"name": "Selector", "components": [{"type": "checkPointJumper"}]})");
    w->Get<checkPointJumper>("Selector").setCheckPoint("CheckPoint7");
    // The preferences are read before any step, so the button must store them within the call
    // itself. The scene change is only checked after two steps.
    EXPECT_EQ(platform::Preferences::GetString("startingPoint"), "CheckPoint7");
    EXPECT_EQ(platform::Preferences::GetInt("prevScene"), 1);
    w->Step(2);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "EPISODE01");
}

} // namespace
