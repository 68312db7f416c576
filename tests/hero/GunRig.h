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

namespace herotest {

// A small skeleton standing in for the hero's: an upper body, and a shoulder root per side (beside the
// body, so that turning it leaves the roots in place) with a chain of a shoulder and four arm bones, every
// bone's forward axis running across the arm as the late pass assumes (a bone's length lies along its x
// axis, flipped for the two bones that look back), and the laser sight 0.3 above the shoulder roots with
// its beam, ray and pointer. Children of "Player".
inline std::string BoneRigHeroParts() {
    auto arm = [](const std::string& side, float z) {
        auto bone = [](const std::string& name, float along, const std::string& inner) {
            return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(along) +
                   R"(, 0, 0], "children": [)" + inner + "]}";
        };
        return R"({"name": "ShoulderRoot)" + side + R"(", "position": [)" + std::to_string(z) +
               R"(, 0.8, 0], "children": [)" +
               bone("Shoulder" + side, 0,
                    bone("Hand1" + side, 0.3f,
                         bone("Hand2" + side, -0.3f,
                              bone("Hand3" + side, -0.3f, bone("Hand4" + side, 0.3f, ""))))) +
               "]}";
    };
    return R"(, {"name": "UpperBody", "position": [0, 0.3, 0]}, )" + arm("R", 0.35f) + ", " +
           arm("L", -0.35f) +
           R"(,
        {"name": "Laser", "position": [0, 1.1, 0], "active": false, "components": [
            {"type": "LineRenderer", "useWorldSpace": false, "positions": [[0, 0, 0], [0, 0, 200]]},
            {"type": "PerFrameRaycast2D", "Mask": 769},
            {"type": "LaserScope2D", "pointer": "LaserPointer"}]})";
}

// The PlayerMove keys that hand it the skeleton and the laser.
inline std::string BoneRigFields() {
    std::string keys = R"(, "upperBodyBone": "Player/UpperBody", "Laser": "Player/Laser")";
    for (const std::string side : {"R", "L"}) {
        const std::string suffix = side == "L" ? "L" : "";
        std::string path = "Player/ShoulderRoot" + side;
        keys += R"(, "ShoulderBoneROOT)" + suffix + R"(": ")" + path + "\"";
        path += "/Shoulder" + side;
        keys += R"(, "ShoulderBone)" + suffix + R"(": ")" + path + "\"";
        for (int i = 1; i <= 4; ++i) {
            path += "/Hand" + std::to_string(i) + side;
            keys += R"(, "HandBone)" + std::to_string(i) + suffix + R"(": ")" + path + "\"";
        }
    }
    return keys;
}

// The laser's pointer, an object of the scene.
inline std::string LaserPointer() {
    return R"({"name": "LaserPointer", "components": [{"type": "MeshRenderer", "shape": "sphere"}]})";
}

} // namespace herotest
