/*
 * The same per-frame random walk as cameraShake, with about an eighth of its x and y reach (0.051
 * against 0.4) and far less depth.
 */
#include "flow/cameraShakeMinor.h"

PLATFORM_REGISTER(cameraShakeMinor, platform::Behaviour, FIELDS(mainCamera))

void cameraShakeMinor::OnStart() {
    mainCamera = GameObject::Find("mainCamera");
}

void cameraShakeMinor::OnUpdate() {
    Transform& cam = mainCamera->transform();
    const float x = Random::Range(-0.051f, 0.051f);
    const float y = Random::Range(-0.051f, 0.051f);
    const float z = Random::Range(-0.02f, 0.02f);
    cam.SetPosition(cam.position() + Vector3(x, y, z));
}
