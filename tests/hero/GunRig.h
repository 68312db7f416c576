#pragma once
// The hero's gun for the test levels: the lift point "liftPos" (a kinematic body, its forward axis +x),
// the free-aim and lift-arc centres, the weapon, the gun's trail and muzzle riding on the hero, the
// energy ball parked 1000 below, the gun "SHOOT" with its bullet template, and the levitation
// controller "grabBox". At full stick the lift point moves 0.02 x 734 = 14.7 units a second on the
// default 1280 x 720 screen.
#include <string>

namespace herotest {

// Children of "Player".
inline std::string GunRigHeroParts() {
    return R"({"name": "AimCenter", "position": [0, 1, 0]},
        {"name": "LiftCenter", "position": [0, 1, 0]},
        {"name": "Weapon", "position": [0, 0.5, 0]},
        {"name": "ShootTrail", "position": [0, 0.5, 0], "children": [{"name": "Cube", "position": [0, 0, 1]}]})";
}

// Objects of the scene.
inline std::string GunRigObjects() {
    return R"({"name": "liftPos", "position": [10, 2, 0], "rotation": [0, 90, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "ShootProjectile", "position": [0, -1000, 0]},
    {"name": "SHOOT", "components": [{"type": "AudioSource"},
        {"type": "GunControl", "liftPos": "liftPos", "centerObject": "Player/AimCenter",
         "shootTrail": "Player/ShootTrail", "lookTarget": "Player/ShootTrail", "cube": "Player/ShootTrail/Cube",
         "bulletMain": "bullet", "animator": "Player", "shootSound": "gun"}]},
    {"name": "grabBox", "components": [
        {"type": "GrabPickups", "liftpos": "liftPos", "centerObject": "Player/AimCenter",
         "liftCenter": "Player/LiftCenter", "Weapon": "Player/Weapon", "Target": "liftPos",
         "LevitLayerMask": 768, "energy": "ShootProjectile", "animator": "Player", "speedAdjustment": 0.02}]})";
}

// Templates of the scene: the gun's bullet, recognised by its tag.
inline std::string GunRigTemplates() {
    return R"({"name": "bullet", "tag": "Gun", "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]})";
}

} // namespace herotest
