#include "hero/drowner.h"

#include "flow/SmoothCameraFollow.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Physics.h"

PLATFORM_REGISTER(drowner, platform::Behaviour,
                  FIELDS(drownPlayer, canDrown, animator, player, mainCam, GuiDeath), ROUTINES(Drown))

namespace {
template <class T> T& Need(GameObject& g) {
    T* c = g.GetComponent<T>();
    if (!c) platform::ThrowMissingReference(typeid(T).name());
    return *c;
}
} // namespace

void drowner::OnStart() {
    player = GameObject::Find("Player");
    mainCam = GameObject::Find("mainCamera");
    GuiDeath = GameObject::Find("GUIDeaths");
}

void drowner::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    auto& deaths = Need<GUIDeaths>(*GuiDeath);
    deaths.deathDrown += 1;
    deaths.Save();
    platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Death_Drowning", transform().position());
    canDrown = true;
    drownPlayer = true;
}

void drowner::OnUpdate() {
    if (reset_.noOneCanSee()) animator->SetBool("Drown", false);
    if (drownPlayer && canDrown) {
        canDrown = false;
        StartRoutine("Drown");
    }
}

Routine drowner::Drown() {
    Need<SmoothCameraFollow>(*mainCam).followdistance = Vector3(0, 5, 150);
    Need<platform::Rigidbody>(*player).constraints = platform::Freeze::All;
    Need<playerStopper>(*player).disableInput = true;
    animator->SetBool("Drown", true);
    co_await WaitSeconds(1);
    Need<lifeControl>(*player).dieFall = true;
    co_await WaitSeconds(1);
    Need<platform::Rigidbody>(*player).constraints = 120;
    Need<playerStopper>(*player).disableInput = false;
}
