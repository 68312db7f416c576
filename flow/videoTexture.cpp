/*
 * Polls one button per frame and discards the result, so nothing changes here.
 */
#include "flow/videoTexture.h"

#include "platform/input/Input.h"

PLATFORM_REGISTER(videoTexture, platform::Behaviour)

void videoTexture::OnUpdate() {
    (void)platform::Input::GetButton("Jump");
}
