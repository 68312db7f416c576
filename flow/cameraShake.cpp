/*
 * Adds a fresh random offset to the camera's current position each frame; the offsets add up,
 * since no rest position is kept here.
 */
#include "flow/cameraShake.h"

PLATFORM_REGISTER(cameraShake, platform::Behaviour, FIELDS(mainCamera))

void cameraShake::OnStart() {
    mainCamera = GameObject::Find("mainCamera");
}

void cameraShake::OnUpdate() {
    Transform& cam = mainCamera->transform();
    const float x = Random::Range(-0.4f, 0.4f);
    const float y = Random::Range(-0.4f, 0.4f);
    const float z = Random::Range(-0.7f, 0.7f);
    cam.SetPosition(cam.position() + Vector3(x, y, z));
}
