// The ball pipe: the little rock going in is parked and a ball comes out on the next frame, rolls onto its
// plate and presses it; the world reset takes away every ball of the life and releases the plate. And the
// small scenery utilities.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "tests/world/PlateScene.h"
#include "world/instantiateBall.h"

using platetest::Level;

namespace {

// The pipe's mouth is a trigger 4 units above the plate at x = 10; templates wait at x = -150 and -160.
struct Pipe : Level {
    void Build(const std::string& pipeKeys = "", bool fastTemplates = true) {
        // The fast templates can be left out to test a missing one. The rock is a child of Holder
        // at x = -100, so its local and world positions differ. pipeKeys follows existing keys and
        // must begin with a comma unless empty.
        std::string templates = platetest::Ball("ballPipeInstantiate", -150, 0.5f);
        if (fastTemplates)
            templates += "," + platetest::Ball("ballPipeInstantiateFast", -155, 0.5f) + "," +
                         platetest::Ball("ballPipeInstantiateFastRight", -160, 0.5f);
        BuildWith(platetest::Plate("Plate", 10, R"(, "pipeButton": true)") + "," + templates + R"(,
            {"name": "Pipe", "position": [10, 4, 0], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [1.5, 1.5, 2]},
                {"type": "AudioSource"},
                {"type": "instantiateBall", "myButton": "Plate", "fallDownTube": "rock_down_tube")" +
                  pipeKeys + R"(}]},
            {"name": "Holder", "position": [-100, 0, 0], "children": [
                {"name": "little_rock", "tag": "Pickup", "position": [0, 0.5, 0], "components": [
                    {"type": "Rigidbody", "constraints": 8}, {"type": "SphereCollider", "radius": 0.3}]}]},
            {"name": "OtherRock", "tag": "Pickup", "position": [-110, 0.5, 0], "components": [
                {"type": "Rigidbody", "constraints": 8}, {"type": "SphereCollider", "radius": 0.3}]})");
    }
    instantiateBall& pipe() { return w->Get<instantiateBall>("Pipe"); }
    // The rock (or another body) dropped into the pipe's mouth.
    void Drop(const std::string& path) { Put(path, Vector3(10, 4, 0)); }
    int Balls(const std::string& templ = "ballPipeInstantiate") {
        int n = 0;
        // The templates keep their plain names, so the (Clone) suffix restricts the count to
        // spawned balls. The whole name is compared, so a fast ball is not counted under the
        // shorter name.
        for (GameObject* g : GameObject::FindGameObjectsWithTag("ballUnfreezer"))
            if (g->name == templ + "(Clone)") ++n;
        return n;
    }
    int AllBalls() {
        return Balls() + Balls("ballPipeInstantiateFast") + Balls("ballPipeInstantiateFastRight");
    }
};

TEST_F(Pipe, TheRockGoingInIsParkedAndABallComesOutOnTheNextFrameToPressThePlate) {
    Build();
    Drop("little_rock");
    w->Step();
    EXPECT_TRUE(pipe().rockGone);
    EXPECT_EQ(OneShots("event:/Environment/ENV_Rock_Tube_Hit_1"), 1);
    // The parking place is local to Holder, which puts the rock at (-100, 200, 0) in the world,
    // far above the scene. Freezing it keeps it from falling back.
    EXPECT_EQ(w->Object("little_rock").transform().localPosition(), Vector3(0, 200, 0));
    EXPECT_EQ(w->Get<platform::Rigidbody>("little_rock").constraints, platform::Freeze::All);
    EXPECT_EQ(w->Get<platform::AudioSource>("Pipe").clip, "rock_down_tube");
    EXPECT_EQ(Clips("Pipe"), 1);
    EXPECT_EQ(Balls(), 1); // the frame's own update spawned it
    ASSERT_TRUE(pipe().ballInstance);
    EXPECT_LT(Vector3::Distance(pipe().ballInstance->transform().position(), Pos("Pipe")), 0.5);
    // The spawn sequence waits a tenth of a second, then ends.
    EXPECT_EQ(pipe().RunningCount("instBall"), 1);
    // A tenth of a second is three frames at 30 a second, so the sequence is still running after
    // two more frames and is over after four.
    w->Step(2);
    EXPECT_EQ(pipe().RunningCount("instBall"), 1);
    w->Step(2);
    EXPECT_EQ(pipe().RunningCount("instBall"), 0);
    // Time for the ball to drop the 4 units from the pipe and settle on the plate, without a
    // second one appearing.
    w->Step(40);
    EXPECT_EQ(Balls(), 1);
    EXPECT_TRUE(plate().ison);
    EXPECT_TRUE(plate().rockIsOn);
}

TEST_F(Pipe, AnotherPickupInThePipeSpawnsNothingButArmsThePlatesReleaseAtTheNextReset) {
    Build();
    // No ball will come to press the plate in this test, so the hero does it; otherwise there
    // would be no release to observe.
    MoveHero(10); // the hero presses the pipe's plate
    w->Step(5);
    Drop("OtherRock");
    w->Step(3);
    EXPECT_FALSE(pipe().rockGone);
    EXPECT_EQ(AllBalls(), 0);
    // canDestroy is armed by the pickup even though nothing was spawned, and the reset uses it up.
    EXPECT_TRUE(pipe().canDestroy);
    Blackout();
    w->Step();
    EXPECT_FALSE(plate().ison);
    EXPECT_FALSE(pipe().canDestroy);
}

TEST_F(Pipe, TheBlackoutTakesEveryBallOfTheLifeAwayReleasesThePlateAndClearsRockGone) {
    const struct {
        const char* what;
        const char* keys;
        int rocks;
        int balls;
    } cases[] = {
        {"one ball", "", 1, 1},
        {"both fast templates", R"(, "fasterLeft": true, "fasterRight": true)", 1, 2},
        {"the rock put back and in again", "", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.keys);
        for (int i = 0; i < c.rocks; ++i) {
            Drop("little_rock");
            w->Step(5);
            // The rock goes back to its starting place in world coordinates, and the constraint
            // value from the scene replaces the full freeze of the parking. The frames spent
            // outside make the next drop a new entry.
            Put("little_rock", Vector3(-100, 0.5f, 0));
            w->Get<platform::Rigidbody>("little_rock").constraints = 8;
            w->Step(5);
        }
        w->Step(30);
        ASSERT_EQ(AllBalls(), c.balls);
        ASSERT_TRUE(plate().ison);
        Blackout();
        // The reset is spread over frames: the first clears rockGone and releases the plate, and
        // the balls have to be gone after the second.
        w->Step();
        EXPECT_TRUE(life().noOneCanSee);
        EXPECT_FALSE(pipe().rockGone);
        EXPECT_FALSE(plate().ison);
        w->Step();
        EXPECT_EQ(AllBalls(), 0);
        EXPECT_FALSE(plate().rockIsOn);
        // Steps until the view returns; the loop body is empty because the stepping is in the loop
        // header.
        for (w->Step(); life().noOneCanSee; w->Step()) {
        }
        // A ball left over on the plate would press it again within this second.
        w->Step(30);
        EXPECT_FALSE(plate().ison);
        EXPECT_EQ(AllBalls(), 0);

        // In the next life the rock spawns another ball.
        Put("little_rock", Vector3(-100, 0.5f, 0));
        w->Get<platform::Rigidbody>("little_rock").constraints = 8;
        w->Step();
        Drop("little_rock");
        w->Step(2);
        EXPECT_TRUE(pipe().rockGone);
        // A lower bound, because the row with both fast keys spawns two balls from one rock.
        EXPECT_GE(AllBalls(), 1);
    }
}

TEST_F(Pipe, AMissingTemplateEndsOnlyItsSpawn) {
    Build(R"(, "fasterLeft": true)", false);
    // fasterLeft asks for a template that this scene does not contain, so the reference stays
    // empty from the start.
    EXPECT_FALSE(pipe().fastBall);
    Drop("little_rock");
    w->Step(3);
    EXPECT_TRUE(pipe().rockGone);
    EXPECT_EQ(AllBalls(), 0);
    // The failed spawn has to be reported as an error, while the rock is still taken in as usual.
    EXPECT_FALSE(w->Logs(platform::LogLevel::Error).empty());
    w->Step();
    EXPECT_TRUE(pipe().rockGone); // the component runs on
}

// The scenery utilities, each on an object of its own.
struct Scenery : Level {
    void Build(const std::string& extra) { BuildWith(extra); }
};

TEST_F(Scenery, RotationHoldersKeepTheirWorldRotationUnderATurningParent) {
    for (const char* type : {"Antirotate", "ignoreRotation"}) {
        SCOPED_TRACE(type);
        // The seat starts at 15 degrees, so holding its rotation cannot be confused with resetting
        // it to zero.
        Build(R"({"name": "Wheel", "position": [50, 5, 0], "children": [
                    {"name": "Seat", "position": [2, 0, 0], "rotation": [0, 0, 15],
                     "components": [{"type": ")" +
              std::string(type) + R"("}]}]})");
        const Quaternion start = w->Object("Seat").transform().rotation();
        for (int i = 0; i < 10; ++i) {
            // The wheel turns before each step, so the component must undo the inherited 20
            // degrees within that same frame.
            w->Object("Wheel").transform().Rotate(Vector3(0, 0, 20));
            w->Step();
            EXPECT_LT(Quaternion::Angle(w->Object("Seat").transform().rotation(), start), 1e-3);
        }
        // After 200 degrees the seat is almost opposite its starting point, about 3.9 units from
        // it, so its position still follows the wheel.
        EXPECT_GT(Vector3::Distance(Pos("Seat"), Vector3(52, 5, 0)), 1); // it still rides along
    }
}

TEST_F(Scenery, TheXLimiterPinsXBetweenItsBoundsAndLeavesYAndZ) {
    Build(R"({"name": "Pinned", "position": [3, 4, 5], "components": [{"type": "xLimiter"}]},
             {"name": "Wide", "position": [-7, 4, 5], "components": [
                {"type": "xLimiter", "directionOne": -2, "directionTwo": 2}]})");
    // Pinned uses the default bounds of -0.001 and 0.001, so it lands on whichever is nearer: 3
    // becomes 0.001 and later -3 becomes -0.001. Wide goes from -7 to its lower bound of -2, and
    // the 1 set later lies within its bounds and is left alone.
    EXPECT_EQ(Pos("Pinned"), Vector3(0.001f, 4, 5));
    EXPECT_EQ(Pos("Wide"), Vector3(-2, 4, 5));
    Put("Pinned", Vector3(-3, 4, 5));
    Put("Wide", Vector3(1, 4, 5));
    w->Step();
    EXPECT_EQ(Pos("Pinned"), Vector3(-0.001f, 4, 5));
    EXPECT_EQ(Pos("Wide"), Vector3(1, 4, 5));
}

TEST_F(Scenery, KillchilderenLetsGoOfItsChildrenAtCreationKeepingTheirPlaces) {
    Build(R"({"name": "Bundle", "position": [50, 5, 0], "rotation": [0, 0, 90], "components": [
                {"type": "killchilderen"}], "children": [{"name": "Stick", "position": [1, 0, 0]}]})");
    EXPECT_EQ(w->Object("Stick").transform().parent(), nullptr);
    // The parent's quarter turn carries the local offset (1, 0, 0) to (0, 1, 0), so the stick was
    // at (50, 6, 0) in the world and must stay there after it is let go.
    EXPECT_LT(Vector3::Distance(Pos("Stick"), Vector3(50, 6, 0)), 1e-4);
}

TEST_F(Scenery, DestroyObjectBlowsItsChildrenApartAndTakesThemAlongOnlyWhenAskedTo) {
    for (bool withChildren : {true, false}) {
        SCOPED_TRACE(withChildren);
        Build(R"({"name": "Crate", "position": [50, 20, 0], "components": [
                    {"type": "DestroyObject", "destroySound": "crate_break", "delay": 0.5, "pushChildAmount": 50,
                     "destroyChildren": )" +
              std::string(withChildren ? "true" : "false") + R"(}],
                  "children": [
                    {"name": "Left", "position": [-1, 0, 0], "components": [
                        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
                    {"name": "Right", "position": [1, 0, 0], "components": [
                        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]}]})");
        int sounds = 0;
        // Only clips played at a point are counted, so the break sound has to be played that way
        // and exactly once.
        for (const auto& e : w->Events("audio.clip"))
            if (e.data["action"] == "point" && e.data["clip"] == "crate_break") ++sounds;
        EXPECT_EQ(sounds, 1);
        EXPECT_LT(Pos("Left").x, 49.5); // pushed away from the centre
        EXPECT_GT(Pos("Right").x, 50.5);
        EXPECT_GT(w->Get<platform::Rigidbody>("Left").angularVelocity().magnitude(), 0);
        // Longer than the delay of 0.5, so the crate is gone by now. Destroying an object takes
        // its children with it, so Left and Right can outlive the crate only if they have been
        // detached first.
        w->StepSeconds(0.6);
        EXPECT_EQ(GameObject::Find("Crate"), nullptr);
        EXPECT_EQ(GameObject::Find("Left") == nullptr, withChildren);
        EXPECT_EQ(GameObject::Find("Right") == nullptr, withChildren);
    }
}

TEST_F(Scenery, CaveEyesStartBlinkingOnceTheirTimeHasPassedAndKeepBlinking) {
    Build(R"({"name": "Eyes", "components": [
                {"type": "Animator", "controller": {"parameters": [{"name": "Blink"}],
                    "layers": [{"name": "Base", "states": [{"name": "Open"}]}]}},
                {"type": "CaveEyes", "BlinkAnimTimer": 1, "animator": "Eyes"}]})");
    auto& eyes = w->Get<platform::Animator>("Eyes");
    // The first check falls before the timer of 1 second and the second after it, at about 1.2
    // seconds.
    w->StepSeconds(0.8);
    EXPECT_FALSE(eyes.GetBool("Blink"));
    w->StepSeconds(0.4);
    EXPECT_TRUE(eyes.GetBool("Blink"));
    // Clearing the flag by hand and finding it set one frame later shows that it is set
    // repeatedly, not once when the timer runs out.
    eyes.SetBool("Blink", false);
    w->Step();
    EXPECT_TRUE(eyes.GetBool("Blink"));
}

TEST_F(Scenery, TheQualityDisablerKeepsItsItemOffAtLevelsOneAndTwo) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        // The old world is released before the next one is created. The new one is made by hand
        // because the quality level has to be set before the scene loads.
        w.reset();
        auto world = std::make_unique<platform::testing::World>();
        platform::QualitySettings::SetQualityLevel(level);
        world->Load(R"({"objects": [{"name": "Moss"},
            {"name": "Switch", "components": [{"type": "qualityDisabler", "itemToSwitchOff": "Moss"}]}]})");
        world->Step(2);
        EXPECT_EQ(world->Object("Moss").activeSelf(), level == 0);
        // Another object may switch the item on again; at levels 1 and 2 it must be off after the
        // next frame.
        world->Object("Moss").SetActive(true);
        world->Step();
        EXPECT_EQ(world->Object("Moss").activeSelf(), level == 0); // switching it on again does not last
    }
}

TEST_F(Scenery, RenderOrderGoesToTheRenderersOfTheObjectAndItsActiveChildrenAndTheBackgroundShows) {
    Build(R"({"name": "Glass", "components": [{"type": "MeshRenderer"}, {"type": "setRenderOrder"}],
              "children": [{"name": "Pane", "components": [{"type": "MeshRenderer"}]},
                           {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}]},
             {"name": "Backdrop", "components": [{"type": "MeshRenderer", "enabled": false},
                                                 {"type": "backgroundSwitcher"}]},
             {"name": "Props", "components": [{"type": "gravity", "thrust": 2}, {"type": "turnToRag"},
                 {"type": "secondLoc"}, {"type": "smokeMonster"}, {"type": "radiusLimiter"}]})");
    EXPECT_EQ(w->Get<platform::Renderer>("Glass").material().renderQueue, 3001);
    EXPECT_EQ(w->Get<platform::Renderer>("Glass/Pane").material().renderQueue, 3001);
    // The inactive child keeps the default queue of 2000, so the new order reaches only children
    // that are active.
    EXPECT_EQ(w->Get<platform::Renderer>("Glass/Hidden").material().renderQueue, 2000);
    EXPECT_TRUE(w->Get<platform::Renderer>("Backdrop").enabled());
    // The components on Props have no checks of their own; they just have to load and run without
    // logging an error.
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
