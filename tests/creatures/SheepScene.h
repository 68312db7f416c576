#pragma once
// A puzzle sheep as a scene carries one: its body (capsule, levitation handle), the visible body
// "SheepBody" with the animator, and its three fire emitters, with whatever flags a test gives it.
#include <string>

#include "platform/core/JsonRead.h"

namespace sheeptest {

// The sheep's state machine: shot and eaten are states of their own; the rest are plain switches.
inline std::string Controller() {
    return R"({"parameters": [{"name": "Idle"}, {"name": "Levitate"}, {"name": "Fire"}, {"name": "FireDie"},
        {"name": "Swim"}, {"name": "DieShot"}, {"name": "SpikesDie"}, {"name": "DieWolf"}, {"name": "Reset"},
        {"name": "fishEat"}],
      "layers": [{"name": "Base", "states": [{"name": "Stand"}, {"name": "DieShot", "loop": false},
                                            {"name": "EatenByPiranhas", "loop": false}],
        "transitions": [
          {"from": "any", "to": "DieShot", "conditions": [{"parameter": "DieShot"}], "duration": 0},
          {"from": "DieShot", "to": "Stand", "conditions": [{"parameter": "DieShot", "when": "false"}], "duration": 0},
          {"from": "any", "to": "EatenByPiranhas", "conditions": [{"parameter": "fishEat"}], "duration": 0},
          {"from": "EatenByPiranhas", "to": "Stand", "conditions": [{"parameter": "fishEat", "when": "false"}],
           "duration": 0}]}]})";
}

struct Options {
    std::string name = "SwimSheep";
    float x = 0, y = 0.5f;
    std::string flags;      // more keys of the sheep component, each with a leading comma
    std::string components; // more components, each with a leading comma
    std::string children;   // more children, each with a leading comma
    std::string bodyParts;  // children of "SheepBody", comma separated
};

inline std::string Num(float v) {
    return platform::Json(v).dump();
}

inline std::string Sheep(const Options& o) {
    const std::string& n = o.name;
    return R"({"name": ")" + n + R"(", "tag": "Pickup", "layer": 8, "position": [)" + Num(o.x) + ", " +
           Num(o.y) +
           R"(, 0], "components": [
        {"type": "Rigidbody", "mass": 2, "constraints": 120},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 0.8},
        {"type": "PickupScript", "issheep": true},
        {"type": "sheepShenanigans", "animator": ")" +
           n + R"(/SheepBody", "sheepRoot": ")" + n + R"(/SheepBody", "innerCore": ")" + n +
           R"(/InnerCore", "outerCore": ")" + n + R"(/OuterCore", "smoke": ")" + n + R"(/Smoke")" + o.flags +
           "}" + o.components + R"(],
      "children": [
        {"name": "SheepBody", "position": [0, 0.1, 0], "components": [{"type": "Animator", "controller": )" +
           Controller() + R"(},
          {"type": "MeshRenderer", "shape": "cube", "size": [0.9, 0.7, 0.7], "materials": [{"color": [0.95, 0.95, 0.9, 1]}]}],
         "children": [)" +
           o.bodyParts + R"(]},
        {"name": "InnerCore", "components": [{"type": "ParticleEmitter"}]},
        {"name": "OuterCore", "components": [{"type": "ParticleEmitter"}]},
        {"name": "Smoke", "components": [{"type": "ParticleEmitter"}]})" +
           o.children + "]}";
}

inline std::string Sheep(float x, float y = 0.5f) {
    Options o;
    o.x = x;
    o.y = y;
    return Sheep(o);
}

} // namespace sheeptest
