#pragma once
// A small twin-stick scene for the rig's tests: ground, a character with the walking motor and the
// controller, the stick template, the main camera, and what each test adds.
#include <memory>
#include <string>

#include "platform/core/JsonRead.h"
#include "platform/testing/World.h"

namespace rigtest {

using platform::Json;

// The stick template: a 120 x 120 stick at (40, 40) on an object at screen x 0.
inline Json StickTemplate(bool pad = false) {
    Json t = Json::parse(R"({"name": "Stick", "components": [
        {"type": "ScreenTexture", "pixelRect": [40, 40, 120, 120]},
        {"type": "TwinStick::Joystick"}]})");
    if (pad) {
        t["components"][0]["texture"] = "pad";
        t["components"][1]["touchPad"] = true;
    }
    return t;
}

inline Json Scene(Json extraObjects = Json::array(), Json extraTemplates = Json::array(), bool pad = false) {
    Json scene = Json::parse(R"({"scene": "rig-test", "objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"name": "mainCamera", "tag": "MainCamera", "position": [0, 14, -12], "rotation": [50, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "Hero", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody", "mass": 1, "constraints": 80},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
        {"type": "FreeMovementMotor2D", "upperBodyBone": "Hero/Spine"},
        {"type": "PlayerMoveController2D", "motor": "Hero", "joystickPrefab": "Stick"}],
       "children": [{"name": "Spine", "position": [0, 0.5, 0]}]}],
     "templates": []})");
    scene["templates"].push_back(StickTemplate(pad));
    for (const Json& o : extraObjects)
        scene["objects"].push_back(o);
    for (const Json& t : extraTemplates)
        scene["templates"].push_back(t);
    return scene;
}

inline std::unique_ptr<platform::testing::World> Make(const Json& scene, double frameDt = 1.0 / 60.0) {
    platform::testing::WorldOptions o;
    o.frameDt = frameDt;
    return std::make_unique<platform::testing::World>(scene.dump(), o);
}

} // namespace rigtest
