/*
 * Stores the world rotation at start and writes it back every frame.
 */
#include "world/ignoreRotation.h"

PLATFORM_REGISTER(ignoreRotation, platform::Behaviour, FIELDS(rot))

void ignoreRotation::OnStart() {
    rot = transform().rotation();
}

void ignoreRotation::OnUpdate() {
    transform().SetRotation(rot);
}
