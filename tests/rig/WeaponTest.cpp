// The rig's fire chain on the real frame loop and physics: signals and their delayed delivery, the fire
// trigger on a stick's tap count, the weapon's fire rate, damage and push, the bullet pool and the bullets,
// and the health component's damage, death and regeneration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/Health.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/testing/InputDriver.h"
#include "rig/AutoFire2D.h"
#include "rig/Health.h"
#include "rig/Joystick.h"
#include "rig/SignalSender.h"
#include "rig/SimpleBullet.h"
#include "rig/Spawner.h"
#include "rig/TriggerOnMouseOrJoystickWVT.h"
#include "tests/rig/RigFixture.h"

using platform::Json;
using platform::testing::InputDriver;
using platform::testing::World;

namespace {

// Counts the messages it gets; one answer may change the sender's list and raise it again.
class SignalProbe : public Behaviour {
public:
    // Holds the game time for each OnSignal and -1 for each OnOther, so one list shows the number,
    // the kind and the order of the deliveries.
    std::vector<float> times;
    Ref<Behaviour> raiser;
    bool meddle = false;
    void OnSignal();
    void OnOther() { times.push_back(-1); }
};

// Raises its signal on request.
class SignalRaiser : public Behaviour {
public:
    TwinStick::SignalSender signal;
    void Raise() { signal.SendSignals(*this); }
};

// The time is recorded before the list is touched. The flag drops before the new raise, so a
// second OnSignal from the first raise is merely recorded and does not rebuild the list again.
void SignalProbe::OnSignal() {
    times.push_back(Time::time());
    if (!meddle) return;
    meddle = false;
    // A probe with meddle set needs its raiser to be a SignalRaiser, because the cast result is
    // used without a check; SignalScene links the two.
    auto* r = dynamic_cast<SignalRaiser*>(raiser.get());
    TwinStick::ReceiverItem other;
    other.receiver = &gameObject();
    other.action = "OnOther";
    r->signal.receivers.clear();
    r->signal.receivers.push_back(other);
    r->Raise();
}

} // namespace

// Scenes and receivers refer to these types, fields and methods by their names as text, for
// example "type": "SignalProbe" or "action": "OnOther", so a rename here has to be carried into
// the JSON.
PLATFORM_REGISTER(SignalProbe, platform::Behaviour, FIELDS(raiser, meddle), METHODS(OnSignal, OnOther))
PLATFORM_REGISTER(SignalRaiser, platform::Behaviour, FIELDS(signal), METHODS(Raise))

namespace {

// The receiver entry gives no action, so the tests rely on the default one, OnSignal. The raiser
// must stay at index 1, since both this function and its callers edit the scene by position.
Json SignalScene(float delay, bool onlyOnce) {
    Json s = Json::parse(R"({"scene": "signals", "objects": [
        {"name": "Probe", "components": [{"type": "SignalProbe", "raiser": "Raiser"}]},
        {"name": "Raiser", "components": [{"type": "SignalRaiser"}]}]})");
    s["objects"][1]["components"][0]["signal"] = {
        {"onlyOnce", onlyOnce}, {"receivers", Json::array({{{"receiver", "Probe"}, {"delay", delay}}})}};
    return s;
}

TEST(RigSignals, DeliverAfterTheDelayInGameTime) {
    for (float delay : {0.f, 0.25f, 1.f}) {
        auto w = rigtest::Make(SignalScene(delay, false));
        w->Step(2);
        auto& raiser = w->Get<SignalRaiser>("Raiser");
        auto& probe = w->Get<SignalProbe>("Probe");
        // Game time stands still between steps, so this is also the time of the raise on the next
        // line.
        const float start = Time::time();
        raiser.Raise();
        EXPECT_TRUE(raiser.signal.hasFired);
        w->StepSeconds(delay + 0.05);
        ASSERT_EQ(probe.times.size(), 1u) << delay;
        EXPECT_GE(probe.times[0], start + delay - 1e-4f);
        // The upper limit is one and a half frames of 1/60 s: with a delay of 0.25 the delivery
        // must come between 0.25 and 0.275 s after the raise.
        EXPECT_LT(probe.times[0], start + delay + 1.5f / 60);
        // Raised again: delivered again.
        raiser.Raise();
        // Two raises in the same frame are not merged: one earlier delivery plus these two makes
        // three.
        raiser.Raise();
        w->StepSeconds(delay + 0.05);
        EXPECT_EQ(probe.times.size(), 3u) << delay;
    }
}

TEST(RigSignals, OnlyOnceDeliversOnlyTheFirstRaise) {
    auto w = rigtest::Make(SignalScene(0.1f, true));
    w->Step(2);
    auto& raiser = w->Get<SignalRaiser>("Raiser");
    raiser.Raise();
    // This raise comes while the first delivery is still waiting out its 0.1 s, and the one
    // further down comes after it has arrived. Both must be dropped, so the raise itself counts,
    // not the delivery.
    raiser.Raise();
    w->StepSeconds(0.5);
    raiser.Raise();
    w->StepSeconds(0.5);
    EXPECT_EQ(w->Get<SignalProbe>("Probe").times.size(), 1u);
    EXPECT_TRUE(raiser.signal.hasFired);
}

TEST(RigSignals, AReceiverDestroyedDuringTheDelayIsReportedNotReached) {
    auto w = rigtest::Make(SignalScene(0.5f, false));
    w->Step(2);
    w->Get<SignalRaiser>("Raiser").Raise();
    w->Step();
    // One step after the raise most of the 0.5 s is still to run, so the receiver was valid when
    // the signal was raised and is gone when it falls due.
    platform::Destroy(&w->Object("Probe"));
    w->StepSeconds(1);
    EXPECT_TRUE(w->Logged("No receiver of signal \"OnSignal\" on object Raiser (SignalRaiser)"));
}

TEST(RigSignals, PendingDeliveriesEndWithTheSendersObject) {
    auto w = rigtest::Make(SignalScene(0.5f, false));
    w->Step(2);
    w->Get<SignalRaiser>("Raiser").Raise();
    w->Step();
    // Deactivating the sender is enough to drop what is pending; the receiver stays active, so an
    // empty list can't be blamed on it.
    w->Object("Raiser").SetActive(false);
    w->StepSeconds(1);
    EXPECT_TRUE(w->Get<SignalProbe>("Probe").times.empty());
}

TEST(RigSignals, AnAnswerThatChangesTheListAndRaisesAgain) {
    Json s = SignalScene(0, false);
    // The second entry has neither delay nor action, so both entries call OnSignal at once. The
    // first call replaces the list and raises again, yet the second entry must still arrive, which
    // gives time, time, -1.
    s["objects"][1]["components"][0]["signal"]["receivers"].push_back({{"receiver", "Probe"}});
    auto w = rigtest::Make(s);
    w->Step(2);
    auto& probe = w->Get<SignalProbe>("Probe");
    probe.meddle = true;
    w->Get<SignalRaiser>("Raiser").Raise();
    w->Step(3);
    // Both entries of the first raise arrive, then the answer's own raise to the new list.
    ASSERT_EQ(probe.times.size(), 3u);
    EXPECT_EQ(probe.times[2], -1);
}

// A weapon at (0, 1, 0) looking along +z, a pool of three bullets and, unless told, a target 3 units
// ahead whose near face is 2.5 units away.
Json WeaponScene(bool target = true, int cacheSize = 3) {
    Json s = Json::parse(R"({"scene": "weapon", "objects": [
        {"name": "Pool", "components": [{"type": "Spawner", "caches": [{"prefab": "Bullet"}]}]},
        {"name": "Gun", "position": [0, 1, 0], "components": [
           {"type": "PerFrameRaycast2D", "Mask": 1},
           {"type": "AutoFire2D", "bulletPrefab": "Bullet", "muzzleFlashFront": "Gun/Flash",
            "frontSmoke": "Gun/Smoke"}],
         "children": [{"name": "Flash"}, {"name": "Smoke"}]}],
       "templates": [{"name": "Bullet", "components": [{"type": "SimpleBullet"}]},
                     {"name": "Puff", "components": [{"type": "ParticleEmitter"}]},
                     {"name": "Scorch"}]})");
    // Written as given, without a range check, so that the pool tests can pass sizes such as 0 or
    // 100001.
    s["objects"][0]["components"][0]["caches"][0]["cacheSize"] = cacheSize;
    if (target)
        s["objects"].push_back(Json::parse(R"({"name": "Target", "position": [0, 1, 3], "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": false},
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "TwinStick::Health", "damagePrefab": "Puff", "scorchMarkPrefab": "Scorch"}]})"));
    return s;
}

TEST(RigWeapon, FiresEverySeventhFrameAtSixtyFramesPerSecond) {
    auto w = rigtest::Make(WeaponScene(), 1.0 / 60);
    w->Step(2);
    auto& gun = w->Get<TwinStick::AutoFire2D>("Gun");
    EXPECT_FALSE(w->Object("Gun/Flash").activeSelf());
    w->Object("Gun").SendMessage("OnStartFire");
    EXPECT_TRUE(gun.firing);
    EXPECT_TRUE(w->Object("Gun/Flash").activeSelf());
    std::vector<int> shotFrames;
    // A shot shows up as a change of lastFireTime, so the value from before the first step is
    // needed to catch a shot in frame 0.
    float last = gun.lastFireTime;
    for (int i = 0; i < 60; ++i) {
        w->Step();
        if (gun.lastFireTime != last) shotFrames.push_back(i);
        last = gun.lastFireTime;
    }
    // Shots in frames 0, 7, 14 and so on up to 56 make nine in 60 frames; asking for eight leaves
    // one to spare.
    ASSERT_GE(shotFrames.size(), 8u);
    EXPECT_EQ(shotFrames[0], 0);
    for (size_t i = 1; i < shotFrames.size(); ++i)
        EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 7) << i;
    w->Object("Gun").SendMessage("OnStopFire");
    EXPECT_FALSE(w->Object("Gun/Flash").activeSelf());
    const float stopped = gun.lastFireTime;
    // Twenty frames span more than two firing intervals, so a weapon that kept firing would be
    // noticed. They also bring the time since the start of fire to 80 frames, about 1.33 s, which
    // the smoke check below needs.
    w->Step(20);
    EXPECT_EQ(gun.lastFireTime, stopped);
    // The smoke goes a second after the start of fire.
    EXPECT_FALSE(w->Object("Gun/Smoke").activeSelf());
}

TEST(RigWeapon, EachShotDamagesAndPushesWhatTheRayHits) {
    auto w = rigtest::Make(WeaponScene(), 1.0 / 60);
    w->Step(2);
    auto& health = w->Get<TwinStick::Health>("Target");
    w->Object("Gun").SendMessage("OnStartFire");
    // A single step between start and stop lets exactly one shot out, since the first one comes in
    // the first frame and the next would be seven frames later. One shot takes 2 from the full
    // 100.
    w->Step();
    w->Object("Gun").SendMessage("OnStopFire");
    EXPECT_FLOAT_EQ(health.health, 98);
    w->Step(3);
    // An impulse of 2 on a body of mass 1.
    EXPECT_NEAR(w->Get<platform::Rigidbody>("Target").velocity().z, 2, 1e-3);
    EXPECT_EQ(w->Get<platform::ParticleEmitter>("Puff(Clone)").bursts(), 1);
}

TEST(RigWeapon, BulletsFlyTheirLifeOrUpToTheHit) {
    // Without a target the bullet gets the default distance of 1000 and ends by its lifetime; with
    // one it gets 2.5, the distance to the near face, and ends there.
    for (bool target : {false, true}) {
        auto w = rigtest::Make(WeaponScene(target), 1.0 / 60);
        w->Step(2);
        w->Object("Gun").SendMessage("OnStartFire");
        w->Step();
        w->Object("Gun").SendMessage("OnStopFire");
        GameObject& bullet = w->Object("Bullet(Clone)0");
        EXPECT_FLOAT_EQ(bullet.GetComponent<TwinStick::SimpleBullet>()->dist, target ? 2.5f : 1000.f);
        int frames = 0;
        float lastZ = 0;
        // The limit of 100 frames keeps a bullet that stays active from hanging the test. The
        // position is read before each step, so lastZ is the last place where the bullet was still
        // active.
        while (bullet.activeSelf() && frames < 100) {
            lastZ = bullet.transform().position().z;
            w->Step();
            ++frames;
        }
        if (target) {
            // Gone in the first frame past 2.5 units: 1/6 unit per frame.
            EXPECT_LE(lastZ, 2.5f + 1e-4f);
            EXPECT_GT(lastZ, 2.5f - 1.f / 6 - 1e-4f);
        } else {
            // At 1/6 unit per frame, 30 frames carry the bullet 5 units, so its life is half a
            // second at 10 units per second.
            EXPECT_NEAR(lastZ, 5, 0.2);
            EXPECT_NEAR(frames, 30, 1.5);
        }
    }
}

TEST(RigPool, FullCacheReusesTheCopyBeforeTheSearchStartAndWarns) {
    auto w = rigtest::Make(WeaponScene(false, 3));
    w->Step(2);
    GameObject& prefab = *platform::FindByPathForRef("Bullet");
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(
            TwinStick::Spawner::Spawn(prefab, Vector3(0, 0, static_cast<float>(i)), Quaternion::identity()));
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[1], out[2]);
    // Filling the cache exactly to its size is not an overflow; the warning belongs to the fourth
    // spawn.
    EXPECT_FALSE(w->Logged("exceeds cache size"));
    GameObject* fourth = TwinStick::Spawner::Spawn(prefab, Vector3(0, 0, 9), Quaternion::identity());
    // All three copies are active, so there is no free one to find. The copy just before the
    // search start is the one handed out last, out[2], and it is given out again at the new place.
    EXPECT_EQ(fourth, out[2]);
    EXPECT_TRUE(fourth->activeSelf());
    EXPECT_TRUE(w->Logged("Spawn of Bullet exceeds cache size of 3! Reusing already active object."));
    // A released copy is handed out again; no object is made.
    TwinStick::Spawner::Destroy(*out[0]);
    EXPECT_FALSE(out[0]->activeSelf());
    EXPECT_EQ(TwinStick::Spawner::Spawn(prefab, Vector3::zero(), Quaternion::identity()), out[0]);
    EXPECT_EQ(w->Object("Bullet(Clone)2").name, "Bullet(Clone)2");
}

TEST(RigPool, WithoutASpawnerCopiesArePlain) {
    Json s = WeaponScene(false);
    // Object 0 is the pool. With it gone the static spawner reference is null, and Spawn and
    // Destroy have to work without a cache.
    s["objects"].erase(0);
    auto w = rigtest::Make(s);
    w->Step(2);
    EXPECT_EQ(TwinStick::Spawner::spawner.get(), nullptr);
    GameObject* copy = TwinStick::Spawner::Spawn(*platform::FindByPathForRef("Bullet"), Vector3::zero(),
                                                 Quaternion::identity());
    // A pooled copy has its index at the end of its name; a plain one has none, which tells the
    // two apart.
    EXPECT_EQ(copy->name, "Bullet(Clone)");
    TwinStick::Spawner::Destroy(*copy);
    // The object is looked up after a step, by which time the destruction has taken effect and the
    // lookup throws.
    w->Step();
    EXPECT_THROW(w->Object("Bullet(Clone)"), std::runtime_error);
}

TEST(RigPool, ACopyThatWentIsMadeAgain) {
    auto w = rigtest::Make(WeaponScene(false, 2));
    w->Step(2);
    // This goes round Spawner::Destroy, so the pool is left with an entry whose object no longer
    // exists. The next spawn must fill that same entry, hence the index 0 in the new name.
    platform::Destroy(&w->Object("Bullet(Clone)0"));
    w->Step();
    GameObject* copy = TwinStick::Spawner::Spawn(*platform::FindByPathForRef("Bullet"), Vector3::zero(),
                                                 Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->name, "Bullet(Clone)0");
}

TEST(RigTrigger, TouchStartsAndTheEmptyTapWindowStopsTheWeapon) {
    Json extra = Json::array();
    extra.push_back(Json::parse(R"({"name": "Gun", "position": [0, 1, 0], "components": [
           {"type": "PerFrameRaycast2D", "Mask": 1},
           {"type": "AutoFire2D", "bulletPrefab": "Bullet", "muzzleFlashFront": "Gun/Flash", "frontSmoke": "Gun/Smoke"}],
         "children": [{"name": "Flash"}, {"name": "Smoke"}]})"));
    extra.push_back(Json::parse(R"({"name": "Trigger", "components": [{"type": "TriggerOnMouseOrJoystickWVT",
        "mouseDownSignals": {"receivers": [{"receiver": "Gun", "action": "OnStartFire"}]},
        "mouseUpSignals": {"receivers": [{"receiver": "Gun", "action": "OnStopFire"}]}}]})"));
    Json templates = Json::array();
    templates.push_back(Json::parse(R"({"name": "Bullet", "components": [{"type": "SimpleBullet"}]})"));
    auto w = rigtest::Make(rigtest::Scene(extra, templates));
    w->Step(2);
    auto& trigger = w->Get<TwinStick::TriggerOnMouseOrJoystickWVT>("Trigger");
    auto& gun = w->Get<TwinStick::AutoFire2D>("Gun");
    // The trigger's JSON lists no joysticks, so it has to find the scene's sticks by itself, with
    // the left one first.
    ASSERT_FALSE(trigger.joysticks.empty());
    EXPECT_EQ(&trigger.joysticks[0]->gameObject(), &w->Object("Joystick Left"));
    // Up signals already before any touch.
    EXPECT_TRUE(trigger.mouseUpSignals.hasFired);
    EXPECT_FALSE(trigger.mouseDownSignals.hasFired);
    InputDriver in(*w);
    in.Touch(0, "began", 100, 100);
    // The stick counts the tap, the trigger raises its down signals, their delivery resumes.
    w->Step(3);
    EXPECT_TRUE(trigger.state);
    EXPECT_TRUE(trigger.mouseDownSignals.hasFired);
    EXPECT_TRUE(gun.firing);
    in.Touch(0, "ended", 100, 100);
    w->Step(3);
    // The tap window still counts the tap.
    EXPECT_TRUE(gun.firing);
    // Lifting the finger does not stop the fire at once. The weapon stops when the tap count runs
    // out, and 0.4 s is long enough for that and for the up signals to arrive.
    w->StepSeconds(0.4);
    EXPECT_FALSE(trigger.state);
    EXPECT_FALSE(gun.firing);
}

TEST(RigHealth, DamageIsIgnoredWhenItCannotLand) {
    struct Case {
        float amount;
        bool invincible, dead;
    };
    // Zero, negative, invincible and already dead are tried one at a time, each in a fresh world.
    // The dead case keeps its health at 100, so it is the flag that must block the hit, not the
    // health value.
    for (const Case c :
         {Case{0, false, false}, Case{-5, false, false}, Case{10, true, false}, Case{10, false, true}}) {
        auto w = rigtest::Make(WeaponScene());
        w->Step(2);
        auto& h = w->Get<TwinStick::Health>("Target");
        h.invincible = c.invincible;
        h.dead = c.dead;
        h.OnDamage(c.amount, Vector3::back());
        EXPECT_FLOAT_EQ(h.health, 100);
        EXPECT_FALSE(h.damageSignals.hasFired);
        // A hit that lands switches the component on for regeneration, so an ignored one must
        // leave it off.
        EXPECT_FALSE(h.enabled());
    }
}

TEST(RigHealth, ALethalHitClampsToZeroSignalsOnceAndLeavesOneScorchMark) {
    Json s = WeaponScene();
    // Added at the end so that the target keeps index 2, which the next line uses.
    s["objects"].push_back(Json::parse(R"({"name": "Probe", "components": [{"type": "SignalProbe"}]})"));
    Json& h = s["objects"][2]["components"][2];
    h["damageSignals"] = {{"receivers", Json::array({{{"receiver", "Probe"}, {"action", "OnOther"}}})}};
    h["dieSignals"] = {{"receivers", Json::array({{{"receiver", "Probe"}}})}};
    auto w = rigtest::Make(s);
    w->Step(2);
    auto& health = w->Get<TwinStick::Health>("Target");
    // The mark's copy exists from the start but is inactive; death has only to place it and switch
    // it on.
    EXPECT_FALSE(w->Object("Scorch(Clone)").activeSelf());
    health.OnDamage(150, Vector3::back());
    // The first hit takes 150 from 100 and is held at 0. This one finds the target dead and must
    // raise nothing, so the probe gets two messages in all, not three or four.
    health.OnDamage(10, Vector3::back());
    w->Step(2);
    EXPECT_EQ(health.health, 0);
    EXPECT_TRUE(health.dead);
    const auto& times = w->Get<SignalProbe>("Probe").times;
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], -1); // the damage signal first
    EXPECT_GE(times[1], 0);
    GameObject& mark = w->Object("Scorch(Clone)");
    EXPECT_TRUE(mark.activeSelf());
    // Just above the bottom of the target's box.
    EXPECT_NEAR(mark.transform().position().y, 0.6f, 1e-3);
    // The yaw may be anything from 0 to 90 degrees, so the range is checked, with a little room
    // for rounding at both ends.
    const float yaw = mark.transform().eulerAngles().y;
    EXPECT_TRUE(yaw >= -1e-3f && yaw <= 90.001f) << yaw;
}

TEST(RigHealth, RegeneratesAfterThePauseInSteps) {
    auto w = rigtest::Make(WeaponScene(), 1.0 / 30);
    w->Step(2);
    auto& h = w->Get<TwinStick::Health>("Target");
    h.regenerateSpeed = 5;
    h.OnDamage(20, Vector3::back());
    const float hit = Time::time();
    // The hit switches the component on, and reaching full health switches it off again, as the
    // last check of this test shows.
    EXPECT_TRUE(h.enabled());
    std::vector<float> steps;
    float last = h.health;
    // Ten seconds at 30 frames per second. The 20 points lost come back 5 at a time, so four steps
    // are due, the first within 4.1 s and the others about a second apart.
    for (int i = 0; i < 30 * 10; ++i) {
        w->Step();
        if (h.health != last) steps.push_back(Time::time() - hit);
        last = h.health;
    }
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_GT(steps[0], 3);
    EXPECT_LT(steps[0], 4.1f);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], 1, 0.1) << i;
    EXPECT_EQ(h.health, 100);
    EXPECT_FALSE(h.enabled());
}

TEST(RigHealth, ANewHitRestartsThePauseAndRegenerationDoesNotDouble) {
    auto w = rigtest::Make(WeaponScene(), 1.0 / 30);
    w->Step(2);
    auto& h = w->Get<TwinStick::Health>("Target");
    h.regenerateSpeed = 5;
    // One step of 5 is enough to heal this, so regeneration ends within the 4.5 s that follow.
    h.OnDamage(5, Vector3::back());
    w->StepSeconds(4.5); // back to full, regeneration stopped
    ASSERT_EQ(h.health, 100);
    ASSERT_FALSE(h.enabled());
    // A hit right away, while the last routine still waits out its second.
    h.OnDamage(30, Vector3::back());
    // Two seconds are less than the pause, so 100 - 30 = 70 must still stand. A routine left over
    // from the first hit would already have added to it.
    w->StepSeconds(2);
    EXPECT_EQ(h.health, 70);
    h.OnDamage(10, Vector3::back());
    // Measured from the second hit: had the pause run on from the hit two seconds before, the
    // first step could come after little more than one second and fail the limit of 3.
    const float hit = Time::time();
    std::vector<float> steps;
    float last = h.health;
    for (int i = 0; i < 30 * 6; ++i) {
        w->Step();
        if (h.health != last) steps.push_back(Time::time() - hit);
        last = h.health;
    }
    // The pause holds from the last hit; then one step a second, never two in one.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_GT(steps[0], 3);
    // Two routines running side by side would put steps closer together than a second, which the
    // lower limit of 0.9 s catches.
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i] - steps[i - 1], 0.9f) << i;
}

TEST(RigHealth, TheDamageEffectMovesToTheHitSideWhenNotCentred) {
    auto w = rigtest::Make(WeaponScene());
    w->Step(2);
    auto& h = w->Get<TwinStick::Health>("Target");
    h.damageEffectCentered = false;
    h.OnDamage(1, Vector3::back());
    EXPECT_NEAR(h.damageEffectCenterYOffset, 0.5f, 1e-4);
    // This is about 0.354. The effect moves that far along back(), from the target's z of 3 to
    // about 2.646, toward the weapon, and 0.5 up from the centre at y = 1.
    EXPECT_NEAR(h.colliderRadiusHeuristic, 0.5f * std::sqrt(0.5f), 1e-4);
    const Vector3 p = w->Object("Puff(Clone)").transform().position();
    EXPECT_NEAR(p.y, 1.5f, 1e-4);
    EXPECT_NEAR(p.z, 3 - h.colliderRadiusHeuristic, 1e-4);
    EXPECT_EQ(w->Get<platform::ParticleEmitter>("Puff(Clone)").bursts(), 1);
}

// The hero's own health keeps the plain name in scenes; the rig's is named with its namespace.
TEST(RigHealth, ScenesNameItWithItsNamespace) {
    const platform::TypeInfo* rig = platform::TypeRegistry::Find("TwinStick::Health");
    const platform::TypeInfo* hero = platform::TypeRegistry::Find("Health");
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(hero, nullptr);
    // Both classes have the same short name, so finding an entry is not enough: the C++ type
    // behind each name is compared too, with ::Health meaning the one outside the namespace.
    EXPECT_TRUE(rig->cppType == typeid(TwinStick::Health));
    EXPECT_TRUE(hero->cppType == typeid(::Health));
    EXPECT_EQ(rig->name, "TwinStick::Health");
}

} // namespace

namespace {

TEST(RigWeapon, LocksOntoTheCursorInTheAimingPlane) {
    Json s = WeaponScene(false);
    // Component 1 of object 1 is the AutoFire2D. CursorOBJ is left unset here, so the weapon has
    // to find the pointer by its "Cursor" tag.
    s["objects"][1]["components"][1]["WeaponOBJ"] = "Gun/Barrel";
    s["objects"][1]["components"][1]["LockWeapon2D"] = true;
    s["objects"][1]["children"].push_back({{"name", "Barrel"}});
    s["objects"].push_back({{"name", "Pointer"}, {"tag", "Cursor"}, {"position", {3, 5, 7}}});
    auto w = rigtest::Make(s);
    w->Step(2);
    EXPECT_EQ(w->Get<TwinStick::AutoFire2D>("Gun").CursorOBJ.get(), &w->Object("Pointer").transform());
    // From (0, 1) to (3, 5) in the plane z = -21: the depth of either point plays no part.
    const Vector3 f = w->Object("Gun/Barrel").transform().forward();
    // The offset is (3, 4) with length 5, which gives (0.6, 0.8). The pointer's z of 7 would tilt
    // the barrel if depth were counted.
    EXPECT_NEAR(f.x, 0.6f, 1e-4);
    EXPECT_NEAR(f.y, 0.8f, 1e-4);
    EXPECT_NEAR(f.z, 0, 1e-4);
}

TEST(RigWeapon, AFullPauseIgnoresTheStartOfFire) {
    auto w = rigtest::Make(WeaponScene());
    w->Step(2);
    Time::SetTimeScale(0);
    w->Object("Gun").SendMessage("OnStartFire");
    EXPECT_FALSE(w->Get<TwinStick::AutoFire2D>("Gun").firing);
    EXPECT_FALSE(w->Object("Gun/Flash").activeSelf());
    Time::SetTimeScale(1);
    // The same message with time running again does start the fire, so the pause was what held it
    // back before.
    w->Object("Gun").SendMessage("OnStartFire");
    EXPECT_TRUE(w->Get<TwinStick::AutoFire2D>("Gun").firing);
}

} // namespace

namespace {

TEST(RigPool, ACacheSizeOutsideItsRangeIsReportedAndHoldsOneCopy) {
    // Two sizes below the range and the first one above it. Each must log an error and still leave
    // a pool that works with one copy.
    for (int size : {0, -3, 100001}) {
        auto w = rigtest::Make(WeaponScene(false, size));
        w->Step();
        EXPECT_TRUE(w->Logged("Spawner: cacheSize " + std::to_string(size) + " is outside 1..100000",
                              platform::LogLevel::Error))
            << size;
        GameObject& prefab = *platform::FindByPathForRef("Bullet");
        GameObject* a = TwinStick::Spawner::Spawn(prefab, Vector3::zero(), Quaternion::identity());
        GameObject* b = TwinStick::Spawner::Spawn(prefab, Vector3::zero(), Quaternion::identity());
        // With a single copy the second spawn has to reuse the first, though it is still active.
        EXPECT_EQ(a, b);
        EXPECT_EQ(a->name, "Bullet(Clone)0");
    }
}

// A size changed while the game runs makes the cache again: the copies of the old size go, and a size out
// of range is held to one copy as at the start.
TEST(RigPool, ACacheResizedWhileRunningLeavesNoCopyOfTheOldSizeBehind) {
    // A smaller size, a larger one and one out of range, which should leave 2, 5 and 1 copies.
    for (int size : {2, 5, 0}) {
        SCOPED_TRACE(size);
        auto w = rigtest::Make(WeaponScene(false, 3));
        w->Step();
        GameObject& prefab = *platform::FindByPathForRef("Bullet");
        for (int i = 0; i < 3; ++i)
            TwinStick::Spawner::Spawn(prefab, Vector3::zero(), Quaternion::identity());
        w->Get<TwinStick::Spawner>("Pool").caches[0].cacheSize = size;
        // Seven spawns are more than the largest size, so each copy of the new cache is handed out
        // at least once before the count.
        for (int i = 0; i < 7; ++i)
            TwinStick::Spawner::Spawn(prefab, Vector3::zero(), Quaternion::identity());
        // Lets the destruction of the old copies take effect; before it they could still be
        // counted.
        w->Step();
        int copies = 0;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Untagged"))
            copies += o->name.rfind("Bullet(Clone)", 0) == 0;
        EXPECT_EQ(copies, size < 1 ? 1 : size);
    }
}

} // namespace
