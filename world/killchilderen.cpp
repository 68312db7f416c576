/*
 * Empties its object of children once, as it is created.
 */
#include "world/killchilderen.h"

PLATFORM_REGISTER(killchilderen, platform::Behaviour)

void killchilderen::OnCreated() {
    transform().DetachChildren();
}
