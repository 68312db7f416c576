// The demo level's plate puzzle played by data/scripts/plate.json: a ball from the pipe, the crate, the
// hero and the dog each press the plate and hold the gate open; the deaths between them take the ball away
// and put the crate back; the hero walks through the gate while the dog holds it, and takes the dog back.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SourceDir.h"
#include "hero/pickupTuvo.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "world/door.h"
#include "world/instantiateBall.h"
#include "world/pressurePlateEngine.h"

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

TEST(DemoPlate, TheScriptPressesThePlateWithABallTheCrateTheHeroAndTheDogEachOpeningTheGate) {
    auto w = World::FromFile(kRoot + "/data/scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/plate.json");
    const auto& plate = w->Get<pressurePlateEngine>("Plate");
    const auto& gate = w->Get<door>("Gate");
    const Vector3 crateStart = w->Object("Crate").transform().position();
    // Which weights held the plate while the gate stood open, each on its own.
    std::set<std::string> heldOpenBy;
    bool heroBeyondGate = false, ballGoneAfterDeath = false, cratePutBack = false, rockWent = false;
    for (int f = 1; f <= 1500; ++f) {
        script.Apply(f);
        w->Step();
        rockWent = rockWent || w->Get<instantiateBall>("Pipe").rockGone;
        const bool open = gate.doorOpen;
        const int kinds = plate.rockIsOn + plate.pushableIsOn + plate.playerIsOn + plate.tuvoIsOn;
        if (open && plate.ison && kinds == 1) {
            if (plate.rockIsOn) heldOpenBy.insert("ball");
            if (plate.pushableIsOn) heldOpenBy.insert("crate");
            if (plate.playerIsOn) heldOpenBy.insert("hero");
            if (plate.tuvoIsOn) heldOpenBy.insert("dog");
        }
        if (plate.tuvoIsOn && open && w->Object("Player").transform().position().x < -45)
            heroBeyondGate = true;
        if (f == 680) {
            ballGoneAfterDeath = GameObject::Find("ballPipeInstantiate(Clone)") == nullptr && !plate.rockIsOn;
            EXPECT_FALSE(w->Get<instantiateBall>("Pipe").rockGone);
        }
        if (f == 1030)
            cratePutBack = Vector3::Distance(w->Object("Crate").transform().position(), crateStart) < 0.01f;
    }
    EXPECT_TRUE(rockWent);
    EXPECT_EQ(heldOpenBy, (std::set<std::string>{"ball", "crate", "dog", "hero"}));
    EXPECT_TRUE(heroBeyondGate);
    EXPECT_TRUE(ballGoneAfterDeath);
    EXPECT_TRUE(cratePutBack);
    // At the end the dog is back in the bag and the gate has closed again.
    EXPECT_TRUE(w->Get<pickupTuvo>("Player").grabbed);
    EXPECT_FALSE(plate.ison);
    EXPECT_LT(gate.theDoor->transform().position().y - 3, 0.1);
    int opened = 0, closed = 0;
    for (const auto& e : w->Events("audio.oneshot")) {
        if (std::abs(e.data["position"][0].get<float>() - -44) > 1) continue; // another gate's
        if (e.data["path"] == "event:/Environment/ENV_Gate_Down_Stop") ++opened;
        if (e.data["path"] == "event:/Environment/ENV_Gate_Up_Stop") ++closed;
    }
    // Three openings (the ball, the crate, the hero with the dog taking over from him), each arriving once;
    // the gate's first frame and each closing arrive at the start.
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 4);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

} // namespace
