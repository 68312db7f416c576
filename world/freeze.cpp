/*
 * Finds the tagged object at start, then runs the shared FreezeNearDog check every frame.
 */
#include "world/freeze.h"

#include "world/FreezeNearDog.h"

PLATFORM_REGISTER(freeze, platform::Behaviour, FIELDS(tuvo, frozenstate))

void freeze::OnStart() {
    tuvo = GameObject::FindWithTag("Tuvo");
}

void freeze::OnUpdate() {
    FreezeNearDog(gameObject(), *tuvo, frozenstate, 114);
}
