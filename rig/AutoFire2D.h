#pragma once
#include "platform/Prelude.h"

class PerFrameRaycast2D;

namespace TwinStick {

// The rig's automatic weapon: between the fire messages it shows pooled bullets at its fire rate, and
// each shot damages and pushes at once what the weapon's per-frame aiming ray hits.
class AutoFire2D : public Behaviour {
public:
    Ref<Transform> WeaponOBJ;
    Ref<Transform> CursorOBJ;
    bool LockWeapon2D = false;
    Ref<GameObject> bulletPrefab;
    Ref<Transform> spawnPoint;
    float frequency = 10;
    float coneAngle = 1.5f;
    bool firing = false;
    float damagePerSecond = 20;
    float forcePerSecond = 20;
    Ref<GameObject> muzzleFlashFront;
    Ref<GameObject> frontSmoke;
    float lastFireTime = -1;
    Ref<PerFrameRaycast2D> raycast;
    float wait = 0;
    bool check = false;
    float waitSmoke = 0;

    static constexpr float kAimDepth = -21.f;

    void OnCreated() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnStartFire();
    void OnStopFire();

private:
    void Shoot();
};

} // namespace TwinStick
