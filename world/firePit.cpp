/*
 * Keeps the pit's two fires and light off from creation until the trigger callback finds the sheep
 * lit; nothing here turns them off.
 */
#include "world/firePit.h"

#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "world/FireEmitters.h"
#include "world/FireSheep.h"

PLATFORM_REGISTER(firePit, platform::Behaviour,
                  FIELDS(firepitfire01, firepitfire02, firepitLight, firesheep, firepitislit))

void firePit::OnCreated() {
    SetEmission({&firepitfire01, &firepitfire02}, false);
    firepitLight->SetEnabled(false);
}

void firePit::OnTriggerHold(platform::Collider& other) {
    // Tested for as long as the sheep stays, so one lit while already inside counts.
    if (!other.CompareTag("Pickup") || !firesheep->Need<FireSheep>().sheepislit) return;
    SetEmission({&firepitfire01, &firepitfire02}, true);
    firepitLight->SetEnabled(true);
    firepitislit = true;
}
