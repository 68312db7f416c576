/*
 * Keeps flames, light and the sheepislit flag in step through one setter, driven by trigger events
 * and a burn deadline checked each frame.
 */
#include "world/FireSheep.h"

#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "world/FireEmitters.h"
#include "world/firePit.h"

PLATFORM_REGISTER(FireSheep, platform::Behaviour,
                  FIELDS(sheepsfire01, sheepsfire02, sheepsfire03, sheeplight, firePit, sheepislit,
                         firetimer))

void FireSheep::SetLit(bool lit) {
    SetEmission({&sheepsfire01, &sheepsfire02, &sheepsfire03}, lit);
    sheepislit = lit;
    sheeplight->SetEnabled(lit);
}

void FireSheep::OnCreated() {
    SetLit(false);
    firetimer = 0;
}

void FireSheep::OnTriggerEnd(platform::Collider& other) {
    const bool pit = other.CompareTag("firePit");
    // The leading :: reaches the component class, which the member of the same name hides here.
    const bool litPit = other.CompareTag("firePitonoff") && firePit->Need<::firePit>().firepitislit;
    if (!pit && !litPit) return;
    // Leaving at 100 s sets the deadline to 122; leaving a pit again moves it later.
    firetimer = Time::time() + 22;
    SetLit(true);
}

void FireSheep::OnUpdate() {
    if (Time::time() > firetimer) SetLit(false);
}

void FireSheep::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("Water")) SetLit(false);
}
