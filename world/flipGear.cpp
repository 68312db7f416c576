/*
 * Turns the gear by the plate's two swing flags each frame and drives the looped start and stop of
 * its sound from the same flags.
 */
#include "world/flipGear.h"

#include "platform/audio/AudioSource.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(flipGear, platform::Behaviour, FIELDS(myFlipper, gearSpeed, audioGear, rotationSound))

void flipGear::OnUpdate() {
    if (!myFlipper) return;
    const pressurePlateEngine& plate = myFlipper->Need<pressurePlateEngine>();
    // Scaled by frame time: at 90 degrees per second, a 0.02 s frame turns 1.8 degrees.
    const float turn = gearSpeed * Time::deltaTime();
    if (plate.rotateUp) transform().Rotate(Vector3(0, 0, turn), Space::Self);
    if (plate.rotateDown) transform().Rotate(Vector3(0, 0, -turn), Space::Self);
    if (!audioGear) return;
    auto& sound = rotationSound->Need<platform::AudioSource>();
    if (plate.rotateUp || plate.rotateDown) {
        if (!sound.isPlaying()) sound.Play();
    } else {
        sound.Stop();
    }
}
