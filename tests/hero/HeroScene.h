#pragma once
// A small level for the hero's tests: flat ground, the hero with his body, probes, animator, bag anchors,
// hit points (which hurt nothing until a test gives them a cause) and the objects his components find by
// name, the dog (body, motor, controller, state machine that spins into "IdleInBag") far away on a ledge,
// the camera on "camPos", a black-out overlay and the gun (GunRig.h).
#include <string>

#include "platform/core/Trace.h"
#include "tests/hero/GunRig.h"

namespace herotest {

struct SceneOptions {
    bool haveTuvo = false;
    bool grabbed = false;
    float dogX = -400;      // the dog stands on a ledge of its own, far from the hero's path
    float overlayAlpha = 0; // the black-out overlay's alpha at scene start
    float tuvoResetDistance = 1180;
    float heroY = 1;
    float probeY = 0;            // the floor probes' height in the hero's space
    std::string playerMoveExtra; // extra keys for PlayerMove, e.g. R"(, "jumpForce": [0, 10, 0])"
    std::string pickupExtra;     // extra keys for pickupTuvo, e.g. R"(, "grabdistance": 3)"
    std::string dogExtra;        // extra keys for TuvoController
    std::string heroExtra;       // more components for the hero, e.g. R"(, {"type": "AudioSource"})"
    std::string heroChildren;    // more children of the hero, e.g. R"(, {"name": "Hand"})"
    // A dog that can walk: its own motor, a solid collider, mass 2 and the play-plane constraints (120)
    // that the hero controller captures and gives it at a switch. Otherwise the dog is frozen in place
    // (126) with its collider off.
    bool walkingDog = false;
};

inline std::string HeroScene(const SceneOptions& o = {}) {
    const std::string animator = R"({"type": "Animator", "controller": {
        "parameters": [
            {"name": "Disable"}, {"name": "CanRun"}, {"name": "RunBackwards"}, {"name": "Grounded"},
            {"name": "DblJump"}, {"name": "Push"}, {"name": "RunBackSign", "type": "float"},
            {"name": "DistanceToTarget", "type": "float"}, {"name": "YVelocity", "type": "float"},
            {"name": "FirstPickupTuvo"}, {"name": "HoldingPickup"}, {"name": "HoldingPushable"},
            {"name": "Lift"}, {"name": "Shoot"}, {"name": "ShootSpeed", "type": "float"}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Run"}],
            "transitions": [
                {"from": "Idle", "to": "Run", "duration": 0, "conditions": [{"parameter": "CanRun"}]},
                {"from": "Run", "to": "Idle", "duration": 0,
                 "conditions": [{"parameter": "CanRun", "when": "false"}]}]}]}})";
    // A picked-up dog spins for half a second, then sits in "IdleInBag" until it is set down.
    const std::string dogAnimator = R"({"type": "Animator", "controller": {"parameters": [
            {"name": "RunBag"}, {"name": "JumpBag"}, {"name": "FallBag"}, {"name": "Grounded"},
            {"name": "DblJump"}, {"name": "DistanceToTarget", "type": "float"},
            {"name": "DistanceToTarget2", "type": "float"}, {"name": "YVelocity", "type": "float"},
            {"name": "InBag"}, {"name": "Spin01"}, {"name": "Push"}, {"name": "Grounded2"}, {"name": "DblJump2"},
            {"name": "Falling"}, {"name": "onBack"}, {"name": "InHand"}, {"name": "YVelocity2", "type": "float"}],
        "layers": [{"name": "Base",
            "states": [{"name": "Idle"}, {"name": "Spin", "length": 0.5, "loop": false}, {"name": "IdleInBag"}],
            "transitions": [
                {"from": "Idle", "to": "Spin", "duration": 0, "conditions": [{"parameter": "Spin01"}]},
                {"from": "Spin", "to": "Idle", "duration": 0,
                 "conditions": [{"parameter": "InBag", "when": "false"}]},
                {"from": "Spin", "to": "IdleInBag", "duration": 0, "hasExitTime": true, "exitTime": 1},
                {"from": "IdleInBag", "to": "Idle", "duration": 0,
                 "conditions": [{"parameter": "InBag", "when": "false"}]}]}]}})";
    auto num = [](float v) { return platform::Json(v).dump(); };
    auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
    // The templates come first: tests append objects before the scene's last ']'.
    return R"({"scene": "hero-test", "templates": [)" + GunRigTemplates() + R"(], "objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [400, 1, 20]}]},
    {"name": "DogLedge", "position": [)" +
           num(o.dogX) + R"(, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Player", "tag": "Player", "position": [0, )" +
           num(o.heroY) + R"(, 0], "rotation": [0, 90, 0],
     "components": [
        {"type": "Rigidbody", "mass": 1},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
        {"type": "CharacterMotor"},
        {"type": "playerStopper"},
        {"type": "pickupTuvo", "tuvo": "TUVO", "tuvoPosHand": "Player/TuvoPosHand", "tuvoPos": "Player/TuvoPos",
         "tuvoHips": "TUVO/Body/Hips", "tuvoAnimator": "TUVO", "animator": "Player", "bagFull": "Player/BagFull",
         "bagEmpty": "Player/BagEmpty", "haveTuvo": )" +
           flag(o.haveTuvo) + R"(, "grabbed": )" + flag(o.grabbed) + o.pickupExtra + R"(},
        {"type": "TuvoSwitcher", "Switch": true},
        {"type": "Entity"},
        )" +
           animator + R"(,
        {"type": "PlayerMove", "animator": "Player", "tuvoanimator": "TUVO", "tuvoAnimator": "TUVO",
         "ControlTuvo": "TUVO", "PushCollider": "Player/Push", "target": "AimTarget", "tuvoZapTwo": "ZapTwo",
         "floorChecks": "Player/FloorChecks", "jumpSound": "jump", "GrabController": "grabBox")" +
           o.playerMoveExtra + R"(},
        {"type": "playerSounds", "animator": "Player"},
        {"type": "lifeControl", "blackOut": "BlackOut", "myCamera": "mainCamera", "tuvo": "TUVO",
         "corvelMesh": "Player/Mesh", "corvelHandCannon": "Player/Cannon", "corvelBagFull": "Player/BagFull",
         "corvelBagEmpty": "Player/BagEmpty", "tuvoResetDistance": )" +
           num(o.tuvoResetDistance) + R"(},
        {"type": "Health"})" +
           o.heroExtra + R"(],
     "children": [
        {"name": "FloorChecks", "children": [
            {"name": "Check1", "position": [0, )" +
           num(o.probeY) + R"(, 0]},
            {"name": "Check2", "position": [0, )" +
           num(o.probeY) + R"(, 0.3]}]},
        {"name": "Push", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1.2, 1, 1]}]},
        {"name": "Mesh"}, {"name": "Cannon"},
        {"name": "BagFull", "components": [{"type": "SkinnedMeshRenderer"}]},
        {"name": "BagEmpty", "components": [{"type": "SkinnedMeshRenderer"}]},
        {"name": "camPos", "position": [0, 2, 0]},
        {"name": "TuvoPosHand", "position": [0, 0.2, 0.9]},
        {"name": "TuvoPos", "position": [0, 0.5, -0.9]},
        )" +
           GunRigHeroParts() + o.heroChildren +
           R"(]},
    {"name": "TUVO", "tag": "Tuvo", "position": [)" +
           num(o.dogX) + R"(, 0.5, 0],
     "components": [
        )" +
           std::string(o.walkingDog ? R"({"type": "Rigidbody", "mass": 2, "constraints": 120},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1},
        {"type": "CharacterMotor"},)"
                                    : R"({"type": "Rigidbody", "mass": 0.5, "constraints": 126},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1, "enabled": false},)") +
           R"(
        {"type": "playerStopper"},
        {"type": "AudioSource"},
        {"type": "TuvoController", "animator": "TUVO", "tuvo": "TUVO/Body", "tuvohandPos": "Player/TuvoPosHand",
         "energy": "TUVO/Energy", "floorChecks": "TUVO/FloorChecks")" +
           o.dogExtra + R"(},
        )" +
           dogAnimator + R"(],
     "children": [
        {"name": "Body", "children": [{"name": "Hips"}]},
        {"name": "Energy"},
        {"name": "FloorChecks", "children": [{"name": "Check1"}]}]},
    {"name": "pickupTuvo", "components": [{"type": "AudioSource", "clip": "meet"}]},
    {"name": "screenfadeInOut", "components": [
        {"type": "ScreenTexture", "fullScreen": true, "depth": 90, "color": [0, 0, 0, 0]},
        {"type": "screenfaderInOut"}]},
    )" + GunRigObjects() +
           R"(,
    {"name": "LevitateBounds", "components": [{"type": "levitateStopper"}]},
    {"name": "mouseCursor"},
    {"name": "ZapTwo"},
    {"name": "AimTarget", "position": [50, 1, 0]},
    {"name": "mainCamera", "tag": "MainCamera", "position": [0, 8, -277],
     "components": [{"type": "SmoothCameraFollow"}]},
    {"name": "BlackOut", "components": [{"type": "ScreenTexture", "fullScreen": true, "depth": 100, "color": [0, 0, 0, )" +
           num(o.overlayAlpha) + R"(]}]}

]})";
}

} // namespace herotest
