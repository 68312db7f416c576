/*
 * Hands the follow camera a new distance and damping when the camera probe enters. Both trigger
 * handlers go through Apply, which writes to the object OnStart looks up; nothing here restores
 * the former values on leaving.
 */
#include "flow/cameraManipulator.h"

#include "flow/SmoothCameraFollow.h"

PLATFORM_REGISTER(cameraManipulator, platform::Behaviour,
                  FIELDS(myCamera, camerafollowdistance, camerafollowdistanceBoss, cameradamping, bossCam,
                         myPositioner, dampIndicator, xCam, distanceToPos))

void cameraManipulator::OnStart() {
    myCamera = GameObject::Find("mainCamera");
}

void cameraManipulator::Apply() {
    auto& follow = myCamera->Need<SmoothCameraFollow>();
    follow.followdistance = camerafollowdistance;
    follow.damping = cameradamping;
}

void cameraManipulator::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("PlayerCamera")) return;
    // A zone with both flags applies twice and ends the boss framing.
    if (xCam) Apply();
    if (!bossCam && !xCam) Apply();
    if (bossCam) {
        Apply();
        myCamera->Need<SmoothCameraFollow>().isBoss = false;
    }
}

void cameraManipulator::OnTriggerHold(platform::Collider& other) {
    if (!other.CompareTag("PlayerCamera")) return;
    // Writing on each step lets a plain zone take the camera back after an overlapping zone's
    // entry has changed it.
    if (!bossCam && !xCam) Apply();
}
