// The zones and rules around the dog: masses by zone and by trigger, the dog button's reach, the rules
// that end the hero's life because of the dog, the slide flag, and the dog pushing a pickup.
#include <gtest/gtest.h>

#include "hero/Health.h"
#include "hero/TuvoController.h"
#include "hero/TuvoHealth.h"
#include "hero/tuvoChangeWeight.h"
#include "hero/tuvoDeathRules.h"
#include "hero/tuvoSlider.h"
#include "hero/tuvoWeight.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DogScene.h"
#include "world/switchWeightOff.h"

using dogtest::Dog;

namespace {

std::string Zone(const std::string& name, float x, const std::string& components,
                 const std::string& tag = "") {
    return R"({"name": ")" + name + R"(", )" + (tag.empty() ? "" : R"("tag": ")" + tag + R"(", )") +
           R"("position": [)" + std::to_string(x) + R"(, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 4, 4]})" +
           (components.empty() ? "" : ", " + components) + "]}";
}

float Mass(Dog& d, const std::string& object) {
    return d.world.Get<platform::Rigidbody>(object).mass;
}

void Put(Dog& d, const std::string& object, float x) {
    d.world.Object(object).transform().SetPosition(Vector3(x, object == "TUVO" ? 0.5f : 1.f, 0));
    d.world.Step(2);
}

TEST(DogWeightZone, GivesTheDogAndTheHeroTheirMassesInsideAndTheOldOnesBack) {
    Dog d(dogtest::Near(), Zone("Heavy", 30, R"({"type": "tuvoChangeWeight", "enterWeight": 5,
        "enterWeightCorvel": 3, "canChangeCorvelWeight": true, "mySwitchOff": "Latch"})") +
                               R"(, {"name": "Latch", "position": [60, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "switchWeightOff"}]})");
    Put(d, "TUVO", 30);
    EXPECT_EQ(Mass(d, "TUVO"), 5);
    Put(d, "TUVO", 0);
    EXPECT_EQ(Mass(d, "TUVO"), 2);
    Put(d, "Player", 30);
    EXPECT_EQ(Mass(d, "Player"), 3);
    EXPECT_TRUE(d.world.Get<tuvoChangeWeight>("Heavy").corvelEntered);
    Put(d, "Player", 10);
    EXPECT_EQ(Mass(d, "Player"), 1);

    // In the blackout the hero is put back at mass 1, not at what he had before entering.
    d.world.Get<platform::Rigidbody>("Player").mass = 7;
    d.world.Get<platform::BoxCollider>("Heavy").SetEnabled(false);
    d.world.Get<platform::ScreenTexture>("BlackOut").color.a = 1;
    d.world.Step(2);
    EXPECT_EQ(Mass(d, "Player"), 1);
    EXPECT_TRUE(d.world.Get<platform::BoxCollider>("Heavy").enabled());

    // The latch closes the zone and puts the hero at mass 1.
    d.world.Get<platform::ScreenTexture>("BlackOut").color.a = 0;
    d.world.Step(2);
    Put(d, "Player", 60);
    ASSERT_TRUE(d.world.Get<switchWeightOff>("Latch").entered);
    d.world.Get<platform::Rigidbody>("Player").mass = 7;
    d.world.Step();
    EXPECT_FALSE(d.world.Get<platform::BoxCollider>("Heavy").enabled());
    EXPECT_EQ(Mass(d, "Player"), 1);
}

TEST(DogWeightZone, TheMassesItGivesNeverReachZero) {
    // Unset masses read 0 and a scene may hold negative ones: the zone gives the lightest mass instead.
    Dog d(dogtest::Near(), Zone("Weightless", 30, R"({"type": "tuvoChangeWeight",
        "enterWeightCorvel": -2, "canChangeCorvelWeight": true, "mySwitchOff": "Latch"})") +
                               R"(, {"name": "Latch", "position": [60, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "switchWeightOff"}]})");
    Put(d, "TUVO", 30);
    EXPECT_EQ(Mass(d, "TUVO"), tuvoChangeWeight::kLightest);
    Put(d, "Player", 30);
    EXPECT_EQ(Mass(d, "Player"), tuvoChangeWeight::kLightest);
    // A mass of zero already on the body is not given back either.
    Put(d, "TUVO", -2);
    d.world.Get<platform::Rigidbody>("TUVO").mass = 0;
    Put(d, "TUVO", 30);
    Put(d, "TUVO", -2);
    EXPECT_EQ(Mass(d, "TUVO"), tuvoChangeWeight::kLightest);
    // The dog still lands and stands on the ground at that mass.
    d.world.StepSeconds(1);
    EXPECT_NEAR(d.dog().position().y, 0.5, 0.05);
}

TEST(DogReachZone, ChangesTheDogButtonsReachWhileTheHeroIsInside) {
    Dog d(dogtest::Near(), Zone("Far", 30, R"({"type": "tuvoDistanceChanger", "newTuvoDistance": 40})"));
    Put(d, "Player", 30);
    EXPECT_EQ(d.bag().grabdistance, 40);
    // From inside, the dog 32 units away can be picked up.
    d.Tap("Tuvodrop");
    EXPECT_TRUE(d.bag().grabbed);
    Put(d, "Player", 10);
    EXPECT_EQ(d.bag().grabdistance, 3);
}

TEST(DogDeathRules, ADogLeftBeyondElevenEightyEndsTheHerosLifeInEveryFrame) {
    struct Case {
        float heroX;
        int deaths;
    };
    // Both held still at the same height: at 1178 the dog is exactly 1180 away.
    for (const Case c : {Case{1170, 0}, Case{1178, 0}, Case{1178.5f, 5}}) {
        Dog d(dogtest::Near(false)); // a dog that is not the hero's: no leash brings it back
        d.world.Get<Health>("Player").deadSound = "dead";
        d.world.Object("TUVO").AddComponent<tuvoDeathRules>();
        d.world.Get<platform::Rigidbody>("Player").constraints = platform::Freeze::All;
        d.dogBody().constraints = platform::Freeze::All;
        d.dog().SetPosition(Vector3(-2, 1, 0));
        d.world.Step();
        // Each death puts the hero back where he stands.
        d.world.Get<Health>("Player").respawn = true;
        d.world.Get<Health>("Player").respawnPos = Vector3(c.heroX, 1, 0);
        d.world.Object("Player").transform().SetPosition(Vector3(c.heroX, 1, 0));
        d.world.Step(5);
        int deaths = 0;
        for (const auto& e : d.world.Events("audio.clip"))
            if (e.data["clip"] == "dead") ++deaths;
        EXPECT_EQ(deaths, c.deaths) << c.heroX;
    }
}

TEST(DogHitZone, AnEnemyStayingInTheDogsTriggerTakesTheHerosHitPoints) {
    for (const char* tag : {"Untagged", "Enemy"}) {
        Dog d(dogtest::Near(), Zone("Wolf", 20, R"({"type": "Rigidbody", "isKinematic": true})",
                                    tag == std::string("Enemy") ? "Enemy" : ""));
        d.world.Get<Health>("Player").currentHealth = 3;
        d.world.Object("TUVO").AddComponent<TuvoHealth>();
        d.world.Step();
        Put(d, "TUVO", 20);
        EXPECT_EQ(d.world.Get<Health>("Player").currentHealth, tag == std::string("Enemy") ? 0 : 3) << tag;
    }
}

TEST(DogSlideFlag, SetWhileTheDogStaysAndClearedWhenASlideLeaves) {
    Dog d(dogtest::Near(), Zone("Slope", 20, R"({"type": "tuvoSlider"})") + R"(,
        {"name": "Sled", "tag": "TuvoSlide", "position": [60, 1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]})");
    auto& slider = d.world.Get<tuvoSlider>("Slope");
    Put(d, "TUVO", 20);
    EXPECT_TRUE(slider.slideTuvo);
    Put(d, "TUVO", 0); // the dog leaving does not clear it
    EXPECT_TRUE(slider.slideTuvo);
    d.world.Object("Sled").transform().SetPosition(Vector3(20, 1, 0));
    d.world.Step(2);
    d.world.Object("Sled").transform().SetPosition(Vector3(60, 1, 0));
    d.world.Step(2);
    EXPECT_FALSE(slider.slideTuvo);
}

TEST(DogTriggerWeights, AButtonMakesTheDogHeavyAndSlidesWeighDownTheRoot) {
    struct Case {
        const char* tag;
        const char* object;
        float inside, after;
    };
    for (const Case c : {Case{"Button", "TUVO", 2, 0.005f}, Case{"TuvoSlide", "Root", 4, 0.0001f},
                         Case{"TuvoSlideMountain", "Root", 1, 0.0001f}}) {
        Dog d(dogtest::Near(), Zone("Zone", 20, "", c.tag) + R"(,
            {"name": "Root", "position": [0, 50, 50], "components": [
                {"type": "Rigidbody", "isKinematic": true, "mass": 9}]})");
        d.world.Object("TUVO").AddComponent<tuvoWeight>();
        d.dogBody().mass = 9;
        d.world.Step();
        Put(d, "TUVO", 20);
        EXPECT_EQ(Mass(d, c.object), c.inside) << c.tag;
        Put(d, "TUVO", 0);
        EXPECT_EQ(Mass(d, c.object), c.after) << c.tag;
    }
}

TEST(DogPushing, MovingIntoAPickupPushesUntilTheInputStops) {
    Dog d(dogtest::Near(), Zone("Crate", -6, "", "Pickup"));
    d.Tap("SwitchHero");
    auto& dog = d.world.Get<TuvoController>("TUVO");
    d.device.HoldAxis("Horizontal", -1);
    while (d.dog().position().x > -5.5f && d.world.time() < 5)
        d.world.Step();
    d.world.Step();
    EXPECT_TRUE(dog.pushing);
    EXPECT_TRUE(d.world.Get<platform::Animator>("TUVO").GetBool("Push"));
    d.device.HoldAxis("Horizontal", 0);
    d.world.Step(2);
    EXPECT_FALSE(dog.pushing);
}

} // namespace
