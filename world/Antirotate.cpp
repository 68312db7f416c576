/*
 * Writes the rotation captured at start back every frame, undoing inherited turning.
 */
#include "world/Antirotate.h"

PLATFORM_REGISTER(Antirotate, platform::Behaviour, FIELDS(objectRot))

void Antirotate::OnStart() {
    objectRot = transform().rotation();
}

void Antirotate::OnUpdate() {
    transform().SetRotation(objectRot);
}
