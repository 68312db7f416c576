/*
 * Splices fixed JSON and positions computed from three constants into one string of scene objects,
 * separated by commas and without enclosing brackets, so a caller can set it inside an objects
 * list beside its own entries. Components point at their partners by name or by parent path, as in
 * GearMoverLeft/LeftGear, so renaming or reparenting an object means changing every key that names
 * it. Player and mainCamera are referred to but not defined in this text, so the surrounding scene
 * has to bring them. Nothing is shared between calls: the same argument gives the same text.
 */
#pragma once
// The first boss's arena on the hazard level, for the fight's tests: the boss behind the play plane at
// x = 30 with its head 12 deep, three plates at 15, 30 and 45, gear arms that carry the side gears (home
// at their rest pose), two flaps, the weapons, the laser rig, the end rocks, a rock for the head, the
// entry trigger and gates, the fight's checkpoint at 60 and a pass-without-dying challenge. The boss's
// state machine is a bare parameter store: a test puts it in a state by name.
#include <string>

#include "tests/world/PlateScene.h"

namespace bossonetest {

// Moves the plates, boss, head, gears, flaps and rock together. The gates at 5 and 55, the starter
// at 8, the end rocks at 24 and 36, the arm colliders and shockwaves at 20 and 40 and the
// checkpoint at 60 are written as plain numbers, so they stay behind if this changes and have to
// be moved by hand to keep the plates at 15, 30 and 45 between the gates.
constexpr float kX = 30;     // the boss's x
// Also the depth of the boss's own origin. Its trigger box is offset by a literal -12 to come back
// to the play plane: 12 - 12 = 0, so with a depth of 4 it covers z from -2 to 2. Changing this
// value alone would pull the box off the plane. The flaps at z = 9 stand between the rock at 0 and
// the head.
constexpr float kHeadZ = 12; // the head's depth
// Shared by the head, the rock and both flaps, so the rock starts level with the head and straight
// in front of it. The Neck child repeats the 8 as a literal. LeftFlapEnd sits 2 lower because
// Detect is 2 from the flap's pivot: with the flap hanging straight down, Detect is at y = 8 - 2 =
// 6, exactly on the end mark.
constexpr float kHeadY = 8;

// The extra keys land directly after "isBossBoulder": true inside the rock's objectReset
// component, so a non-empty argument must begin with a comma, as in , "key": 1, and must leave the
// braces balanced; the empty default adds nothing. The objects start in their state before the
// fight: the laser is inactive, the boss gear's Rotation is disabled and both shockwaves have zero
// scale. The starter's trigger spans x from 7.5 to 8.5, just inside the left gate, whose box ends
// at 5.5.
inline std::string BossObjects(const std::string& rockKeys = "") {
    using platetest::At;
    // One component object with no comma or brackets of its own, since each use wraps it in a
    // components array. SmokeDie and the four hammer and arm smokes share it, so a key changed
    // here changes all five, and all of them start with emission on.
    const std::string ps = R"({"type": "ParticleSystem", "emissionEnabled": true})";
    return platetest::Plate("ButtonOne", kX - 15) + "," + platetest::Plate("ButtonTwo", kX) + "," +
           platetest::Plate("ButtonThree", kX + 15) + R"(,
    {"name": "BossOne", "position": )" +
           At(kX, 0, kHeadZ) + R"(, "components": [
      {"type": "bossOne", "ElectricityBoss": "BossOne/Electricity", "neckJoint": "BossOne/Neck",
       "playerTarget": "Player", "player": "Player", "animator": "BossOne", "btnOne": "ButtonOne",
       "btnTwo": "ButtonTwo", "btnThree": "ButtonThree", "gearMoverLeft": "GearMoverLeft",
       "gearMoverRight": "GearMoverRight", "buttonOne": "ButtonOne", "buttonTwo": "ButtonTwo",
       "buttonThree": "ButtonThree", "mainGear": "MainGear", "leftGear": "GearMoverLeft/LeftGear",
       "rightGear": "GearMoverRight/RightGear", "leftFlap": "LeftFlap", "rightFlap": "RightFlap",
       "leftFlapEndPos": "LeftFlapEnd", "leftFlapDetect": "LeftFlap/Detect", "laser": "BossOne/Laser",
       "camShaker": "CamShaker", "endRockBig": "EndRockBig", "endRockSmall": "EndRockSmall",
       "shockwave": "shockwave", "shockwaveArm": "shockwaveArm", "fistCollider": "bossFistCollider",
       "hammerCollider": "bossHammerCollider", "bossGear": "BossOne/Gear", "chestLight": "BossOne/ChestLight",
       "eye": "BossOne/Eye", "laserCylinder": "BossOne/LaserCylinder", "smokeDie": "BossOne/SmokeDie",
       "myCheck": "BossCheck", "deathCheck": "BossChallenge"},
      {"type": "Animator", "controller": {"parameters": [{"name": "StartBoss"}, {"name": "BackToStart"},
        {"name": "IsHit"}, {"name": "WasHitOnce"}, {"name": "WasHitTwice"}, {"name": "DoorsAreOpen"},
        {"name": "HitBtnOne"}, {"name": "HitBtnTwo"}, {"name": "HitBtnThree"}, {"name": "LaserLeft"}]}},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 3, -12], "size": [4, 6, 4]}],
     "children": [
      {"name": "Electricity", "components": [{"type": "AudioSource", "clip": "boss_hum", "loop": true}]},
      {"name": "Neck", "position": [0, 8, 0]},
      {"name": "Laser", "active": false},
      {"name": "Gear", "components": [{"type": "Rotation", "enabled": false}]},
      {"name": "ChestLight", "components": [{"type": "Light"}]},
      {"name": "Eye"},
      {"name": "LaserCylinder", "components": [{"type": "MeshRenderer", "shape": "cube"}]},
      {"name": "SmokeDie", "components": [)" +
           ps + R"(]}]},
    {"name": "BossHead", "tag": "bossHead", "position": )" +
           At(kX, kHeadY, kHeadZ) + R"(, "components": [{"type": "SphereCollider", "radius": 2}]},
    {"name": "hammerSmokeOne", "components": [)" +
           ps + R"(]},
    {"name": "hammerSmokeTwo", "components": [)" +
           ps + R"(]},
    {"name": "armSmokeOne", "components": [)" +
           ps + R"(]},
    {"name": "armSmokeTwo", "components": [)" +
           ps + R"(]},
    {"name": "bossHammerCollider", "layer": 2, "position": [20, 10, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 4]}]},
    {"name": "bossFistCollider", "layer": 2, "position": [40, 10, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 4]}]},
    {"name": "shockwave", "position": [20, 0.1, 0], "scale": [0, 0, 0]},
    {"name": "shockwaveArm", "position": [40, 0.1, 0], "scale": [0, 0, 0]},
    {"name": "CamShaker", "components": [{"type": "cameraShakeMinor"}]},
    {"name": "EndRockBig", "position": [24, 20, 0], "components": [{"type": "Rigidbody", "constraints": 126}, {"type": "BoxCollider", "size": [2, 2, 2]}]},
    {"name": "EndRockSmall", "position": [36, 20, 0], "components": [{"type": "Rigidbody", "constraints": 126}, {"type": "BoxCollider"}]},
    {"name": "GearMoverLeft", "position": )" +
           At(kX - 6, 4, 6) + R"(, "rotation": [0, 0, 180], "children": [
      {"name": "LeftGear", "position": [0, 2, 0]}]},
    {"name": "GearMoverRight", "position": )" +
           At(kX + 6, 4, 6) + R"(, "rotation": [0, 0, 180], "children": [
      {"name": "RightGear", "position": [0, 2, 0]}]},
    {"name": "MainGear", "position": )" +
           At(kX, 4, 6) + R"(},
    {"name": "LeftFlap", "position": )" +
           At(kX - 1, kHeadY, 9) + R"(, "rotation": [0, 0, -90], "children": [
      {"name": "Detect", "position": [0, 2, 0]}]},
    {"name": "LeftFlapEnd", "position": )" +
           At(kX - 1, kHeadY - 2, 9) + R"(},
    {"name": "RightFlap", "position": )" +
           At(kX + 1, kHeadY, 9) + R"(, "rotation": [0, 0, 90]},
    {"name": "Rock", "position": )" +
           At(kX, kHeadY, 0) + R"(, "components": [
      {"type": "Rigidbody", "constraints": 126},
      {"type": "MeshCollider", "convex": true, "vertices": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, 0.5, -0.5],
        [-0.5, 0.5, -0.5], [-0.5, -0.5, 0.5], [0.5, -0.5, 0.5], [0.5, 0.5, 0.5], [-0.5, 0.5, 0.5]],
       "triangles": [0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4,
                      1, 5, 6, 1, 6, 2]},
      {"type": "bossOneRockScript", "bossHead": "BossHead", "bossScene": "BossOne"},
      {"type": "objectReset", "isBossBoulder": true)" +
           rockKeys + R"(}]},
    {"name": "BossStarter", "layer": 2, "position": [8, 3, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 4]},
      {"type": "bossOneStarter", "bossScene": "BossOne", "mainCamera": "mainCamera", "myCheck": "BossCheck",
       "deathCheck": "BossChallenge"}]},
    {"name": "BossCloseLeft", "position": [5, 3, 0], "components": [{"type": "BoxCollider", "size": [1, 6, 4]}]},
    {"name": "BossCloseRight", "position": [55, 3, 0], "components": [{"type": "BoxCollider", "size": [1, 6, 4]}]},
    {"name": "BossChallenge", "components": [{"type": "withoutdying"}]},
    {"name": "BossCheck", "tag": "Respawn", "layer": 2, "position": [60, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 6, 6]}, {"type": "Checkpoint"}]},
    {"name": "PauseMenu", "components": [{"type": "pauseMenu", "enabled": false}]})";
}

} // namespace bossonetest
