/*
 * Makes the same FreezeNearDog call each frame as freeze does, with a different last argument.
 */
#include "world/freezeBall.h"

#include "world/FreezeNearDog.h"

PLATFORM_REGISTER(freezeBall, platform::Behaviour, FIELDS(tuvo, frozenstate))

void freezeBall::OnStart() {
    tuvo = GameObject::FindWithTag("Tuvo");
}

void freezeBall::OnUpdate() {
    FreezeNearDog(gameObject(), *tuvo, frozenstate, 98);
}
