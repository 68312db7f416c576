#pragma once
// The hazard level (hero, walking dog far away, death statistics) with a pressure plate at x = 10 on the
// ground, its mesh, sunk marker, click sources and gear, and the pieces that tests add: weights of each
// kind, gates, the bridge, the ball pipe. The fixture builds it and reads what plates, gates and the audio
// stand-in did.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/HazardScene.h"
#include "world/pressurePlateEngine.h"

namespace platetest {

inline std::string Num(float v) {
    return platform::Json(v).dump();
}

inline std::string At(float x, float y, float z = 0) {
    return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]";
}

// A plate: a solid slab 3 wide and 0.2 thick whose top is 0.1 above the ground, a mesh that sinks by 0.15,
// press and release click sources, a gear and a gear loop source. `keys` adds pressurePlateEngine keys.
inline std::string Plate(const std::string& name, float x, const std::string& keys = "", float y = 0) {
    return R"({"name": ")" + name + R"(", "position": )" + At(x, y) + R"(, "components": [
        {"type": "BoxCollider", "size": [3, 0.2, 4]},
        {"type": "pressurePlateEngine", "plate": ")" +
           name + R"(/Mesh", "plateDown": ")" + name + R"(/Down", "StepOnButton": ")" + name +
           R"(/On", "StepOffButton": ")" + name + R"(/Off", "mainGear": ")" + name +
           R"(/Gear", "canPlayStepOn": true)" + keys + R"(}],
      "children": [
        {"name": "Mesh"}, {"name": "Down", "position": [0, -0.15, 0]},
        {"name": "On", "components": [{"type": "AudioSource", "clip": "plate_click_on"}]},
        {"name": "Off", "components": [{"type": "AudioSource", "clip": "plate_click_off"}]},
        {"name": "Gear", "position": [0, 2, 2]},
        {"name": "Loop", "components": [{"type": "AudioSource", "clip": "gear_turning", "loop": true}]}]})";
}

// A free body of a weight kind, dropped just above the plate at x.
inline std::string Weight(const std::string& name, const std::string& tag, float x, float y = 0.7f,
                          float mass = 1) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + At(x, y) +
           R"(, "components": [{"type": "Rigidbody", "mass": )" + Num(mass) +
           R"(, "constraints": 120}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]}]})";
}

inline std::string Ball(const std::string& name, float x, float y = 0.6f) {
    return R"({"name": ")" + name + R"(", "tag": "ballUnfreezer", "position": )" + At(x, y) +
           R"(, "components": [{"type": "Rigidbody", "constraints": 8}, {"type": "SphereCollider", "radius": 0.45}]})";
}

// A gate at x driven by `button`: its bar at (x, 2) moves toward its marker (4 units up unless `top`, the
// marker's place relative to x, says otherwise), with a counterweight; `keys` adds door keys.
inline std::string Gate(const std::string& name, float x, const std::string& button,
                        const std::string& keys = R"(, "upDoor": true)",
                        const std::string& top = "[0, 6, 0]") {
    return R"({"name": ")" + name + R"(", "position": )" + At(x, 0) + R"(, "components": [
        {"type": "door", "myButton": ")" +
           button + R"(", "theDoor": ")" + name + R"(/Bar", "doorDown": ")" + name +
           R"(/Top", "DoorMoving": ")" + name + R"(/Sound", "theWeight": ")" + name + R"(/Weight")" + keys +
           R"(}],
      "children": [
        {"name": "Bar", "position": [0, 2, 0]}, {"name": "Top", "position": )" +
           top + R"(},
        {"name": "Weight", "position": [1, 5, 0]},
        {"name": "Sound", "components": [{"type": "AudioSource", "clip": "gate_moving", "loop": true}]}]})";
}

class Level : public hazardtest::Level {
protected:
    // The level with the dog able to walk (a solid body), and the given objects.
    void BuildWith(const std::string& extra, hazardtest::Options o = {}, int settleFrames = 3,
                   platform::testing::WorldOptions wo = {}) {
        o.hero.walkingDog = true;
        Build(extra, o, settleFrames, wo);
    }
    pressurePlateEngine& plate(const std::string& name = "Plate") {
        return w->Get<pressurePlateEngine>(name);
    }
    Vector3 Pos(const std::string& path) { return w->Object(path).transform().position(); }
    void Put(const std::string& path, const Vector3& p) {
        w->Object(path).transform().SetPosition(p);
        if (auto* body = w->Object(path).GetComponent<platform::Rigidbody>())
            body->SetVelocity(Vector3::zero());
    }
    void PutDog(float x, float y = 0.6f) { Put("TUVO", Vector3(x, y, 0)); }
    int OneShots(const std::string& path) { return hazardtest::OneShots(*w, path); }
    // Starts of an event, of one instance when an id is given.
    int Starts(const std::string& path, uint64_t id = 0) {
        int n = 0;
        for (const auto& e : w->Events("audio.start"))
            if (e.data["path"] == path && (id == 0 || e.data["id"] == id)) ++n;
        return n;
    }
    int Stops(const std::string& path, uint64_t id = 0) {
        int n = 0;
        for (const auto& e : w->Events("audio.stop"))
            if (e.data["path"] == path && (id == 0 || e.data["id"] == id)) ++n;
        return n;
    }
    // Plays of an engine sound source by object path.
    int Clips(const std::string& object, const std::string& action = "play") {
        int n = 0;
        for (const auto& e : w->Events("audio.clip"))
            if (e.data["object"] == object && e.data["action"] == action) ++n;
        return n;
    }
    // Darkens the overlay at once: the respawn blackout follows for a few frames, then clears.
    void Blackout() { w->Get<platform::ScreenTexture>("BlackOut").color.a = 1; }
    // Steps until the blackout is over (at most 3 s).
    void StepThroughBlackout() {
        Blackout();
        w->Step();
        for (int i = 0; i < 90 && life().noOneCanSee; ++i)
            w->Step();
    }
};

} // namespace platetest
