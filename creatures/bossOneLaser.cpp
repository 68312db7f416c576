/*
 * Turns the running animation state and one height difference into emission switches and the kill
 * object's active flag, afresh each frame.
 */
#include "creatures/bossOneLaser.h"

#include "world/FireEmitters.h"

PLATFORM_REGISTER(bossOneLaser, platform::Behaviour,
                  FIELDS(smokeyEye, laserSmoke, laserMarker, animator, laserKill))

void bossOneLaser::OnStart() {
    SetEmission({&smokeyEye, &laserSmoke}, false);
    laserKill->SetActive(false);
}

void bossOneLaser::OnUpdate() {
    const std::string state = animator->currentStateName(0);
    const bool runs = state == "Laser_Left-Right" || state == "Laser_Right-Left" ||
                      state == "Laser_Left-Right2" || state == "Laser_Right-Left2";
    SetEmission({&smokeyEye}, runs);
    if (!runs) return;
    const float d = laserMarker->transform().position().y - transform().position().y;
    // Both ends are excluded: a marker 4.9 above gives a live beam, one level with this object or
    // exactly 5 above does not.
    const bool live = 0 < d && d < 5;
    SetEmission({&laserSmoke}, live);
    laserKill->SetActive(live);
}
