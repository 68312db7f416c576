#pragma once
// The hero's test level (HeroScene) with a dog that can walk, standing two units behind the hero within
// reach of the dog button, plus any extra objects a test adds; and a driver for the on-screen buttons.
#include <string>

#include "hero/pickupTuvo.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/World.h"
#include "tests/hero/HeroScene.h"

namespace dogtest {

inline herotest::SceneOptions Near(bool haveTuvo = true) {
    herotest::SceneOptions o;
    o.walkingDog = true;
    o.haveTuvo = haveTuvo;
    o.dogX = -2;
    o.pickupExtra = R"(, "grabdistance": 3)";
    o.playerMoveExtra = R"(, "canSwitchHero": true)";
    return o;
}

// Appends objects (a JSON text of comma-separated objects) to a scene's object list.
inline std::string With(std::string scene, const std::string& extra) {
    if (extra.empty()) return scene;
    const size_t end = scene.rfind(']');
    return scene.substr(0, end) + ", " + extra + scene.substr(end);
}

struct Dog {
    explicit Dog(const herotest::SceneOptions& o = Near(), const std::string& extra = "")
        : world(With(herotest::HeroScene(o), extra)), touch(world),
          device(world, platform::testing::InputDriver::Source::Device) {
        world.Step(3); // settle on the ground
    }
    platform::testing::World world;
    platform::testing::InputDriver touch;
    platform::testing::InputDriver device;

    pickupTuvo& bag() { return world.Get<pickupTuvo>("Player"); }
    Transform& dog() { return world.Object("TUVO").transform(); }
    platform::Rigidbody& dogBody() { return world.Get<platform::Rigidbody>("TUVO"); }
    Vector3 At(const std::string& path) { return world.Object(path).transform().position(); }
    float DogTo(const std::string& path) { return Vector3::Distance(dog().position(), At(path)); }

    // A press that lasts one frame, on the on-screen layer or the device.
    void Tap(const std::string& button, bool onDevice = false) {
        auto& in = onDevice ? device : touch;
        in.Press(button);
        world.Step();
        in.Release(button);
    }
    int OneShots(const std::string& path) const {
        int n = 0;
        for (const auto& e : world.Events("audio.oneshot"))
            if (e.data["path"] == path) ++n;
        return n;
    }
    int ClipPlays(const std::string& object, const std::string& clip) const {
        int n = 0;
        for (const auto& e : world.Events("audio.clip"))
            if (e.data["object"] == object && e.data["action"] == "play" && e.data["clip"] == clip) ++n;
        return n;
    }
};

} // namespace dogtest
