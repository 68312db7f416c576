/*
 * Turns props by speed times frame time, so the rate doesn't depend on the frame rate, and plays
 * seesaw sounds from the body's angular speed. Two flags keep each seesaw sound from repeating
 * until the speed has fallen below 2.
 */
#include "world/Rotation.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(Rotation, platform::Behaviour, FIELDS(speed, sideWays))
PLATFORM_REGISTER(PropellerRotation, platform::Behaviour, FIELDS(speed))
PLATFORM_REGISTER(seesawRotation, platform::Behaviour, FIELDS(rotation, canPlaySound, canPlaySoundLight))

void Rotation::OnUpdate() {
    transform().Rotate(sideWays ? Vector3::up() : Vector3::forward(), speed * Time::deltaTime(), Space::Self);
}

void PropellerRotation::OnUpdate() {
    transform().Rotate(Vector3::forward(), speed * Time::deltaTime(), Space::World);
}

void seesawRotation::OnUpdate() {
    rotation = gameObject().Need<platform::Rigidbody>().angularVelocity().magnitude();
    if (rotation < 2) {
        canPlaySound = true;
        canPlaySoundLight = true;
    }
    if (rotation > 4 && canPlaySound) {
        // The launch uses up the light knock too, so slowing from 5 to 3 stays silent, while a
        // rise from 3 to 5 plays the knock and then the launch.
        canPlaySound = false;
        canPlaySoundLight = false;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Teeter_Totter_Launch",
                                                 transform().position());
    }
    if (rotation > 2 && rotation < 4 && canPlaySoundLight) {
        canPlaySoundLight = false;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Teeter_Totter_Light",
                                                 transform().position());
    }
}
