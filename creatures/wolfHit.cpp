/*
 * Turns touches at the wolf's jaws into flags that outlive the physics callback, then acts on them
 * in the frame step. `wolfSheep` reads the same flags one step earlier in the frame, so the order
 * of the two matters. A caught hero is held until the world reset, while his kill request is
 * passed on once.
 */
#include "creatures/wolfHit.h"

#include "creatures/wolfSheep.h"
#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

// Between the wolf's frame step and the hero's life controller (see wolfSheep.cpp).
PLATFORM_REGISTER(wolfHit, platform::Behaviour,
                  FIELDS(hitPlayer, player, killPlayer, killSheep, hitSheep, wolfScene, playeranim, GuiDeath),
                  ORDER(-1))

void wolfHit::OnStart() {
    player = GameObject::Find("Player");
    GuiDeath = GameObject::Find("GUIDeaths");
    reset_.Find();
}

void wolfHit::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Player") && !wolfScene->Need<wolfSheep>().chaseSheep) {
        hitPlayer = true;
        killPlayer = true;
        GuiDeath->Need<GUIDeaths>().Count(DeathCause::Eaten);
    }
    if (other.gameObject().name == "WolfSheep") {
        killSheep = true;
        hitSheep = true;
    }
}

void wolfHit::OnUpdate() {
    auto& sphere = gameObject().Need<platform::SphereCollider>();
    if (killSheep) {
        sphere.SetEnabled(false);
        gameObject().Need<platform::BoxCollider>().SetEnabled(false);
    } else {
        sphere.SetEnabled(true);
    }
    if (hitPlayer) {
        player->Need<playerStopper>().disableInput = true;
        playeranim->SetBool("OnFire", true);
    }
    if (killPlayer) {
        // Lowered as it is passed on, so one bite makes one death request while hitPlayer stays
        // up.
        killPlayer = false;
        player->Need<lifeControl>().dieFallWolf = true;
    }
    // Comes last, so that freeing the input overrides the hold written above in the same frame.
    if (reset_.noOneCanSee()) {
        hitPlayer = false;
        killPlayer = false;
        killSheep = false;
        player->Need<playerStopper>().disableInput = false;
    }
}
