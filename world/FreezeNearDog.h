#pragma once
#include "platform/Prelude.h"

// The per-frame rule of the props that the device's "Freezit" freezes near the dog: held within 25 of
// the dog it applies the frozen set (126) or the prop's free set by `frozenstate`; beyond 25 the prop is
// free and unfrozen; the press flips `frozenstate` after the held rule ran, so the frame of the press
// still applies the state from before it.
void FreezeNearDog(GameObject& prop, const GameObject& tuvo, bool& frozenstate, int freeSet);
