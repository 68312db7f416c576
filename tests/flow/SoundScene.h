#pragma once
// A bare level for the sound zones: the pause menu, a hero without controllers (a kinematic body that
// tests put where they want, with the hero probe and the camera probe on him), and the zones a test adds;
// and what the audio stand-in recorded of it.
#include <memory>
#include <string>

#include "platform/testing/World.h"

namespace soundtest {

inline std::string Scene(const std::string& extra) {
    return R"({"scene": "sound-test", "objects": [
        {"name": "PauseMenu", "components": [{"type": "pauseMenu", "enabled": false}]}, // its fields only
        {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
         "children": [
            {"name": "raycastDetector", "tag": "raycastDetector", "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]},
            {"name": "playerCamera", "tag": "PlayerCamera", "position": [0, 2, 0], "components": [
                {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]}]})" +
           (extra.empty() ? "" : ", " + extra) + "]}";
}

// A trigger box of size 4 at x with one component (its JSON text).
inline std::string Zone(const std::string& name, float x, const std::string& component, float y = 1) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, )" +
           component + "]}";
}

struct Level {
    explicit Level(const std::string& extra) : world(Scene(extra)) { world.Step(2); }
    platform::testing::World world;

    // Puts the hero at x; the probes' contacts follow in the next physics step.
    void Hero(float x, int frames = 2) {
        world.Object("Player").transform().SetPosition(Vector3(x, 1, 0));
        world.Step(frames);
    }
    int Count(const std::string& kind, const std::string& path) const {
        int n = 0;
        for (const auto& e : world.Events(kind))
            if (e.data["path"] == path) ++n;
        return n;
    }
    int Starts(const std::string& path) const { return Count("audio.start", path); }
    int Stops(const std::string& path) const { return Count("audio.stop", path); }
};

} // namespace soundtest
