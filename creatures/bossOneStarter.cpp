/*
 * Ties the arena's gates, the camera and the entry trigger to three signals polled each frame: the
 * checkpoint, the respawn blackout and the boss's death. Entering the trigger writes the start
 * flags that bossOne and the camera hold.
 */
#include "creatures/bossOneStarter.h"

#include "creatures/bossOne.h"
#include "flow/SmoothCameraFollow.h"
#include "hero/Checkpoint.h"
#include "hero/withoutdying.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"

PLATFORM_REGISTER(bossOneStarter, platform::Behaviour,
                  FIELDS(deathCheck, bossScene, mainCamera, player, myCheck, BossCloseLeft, BossCloseRight))

void bossOneStarter::OnStart() {
    BossCloseLeft = GameObject::Find("BossCloseLeft");
    BossCloseRight = GameObject::Find("BossCloseRight");
    player = GameObject::Find("Player");
    reset_.Find();
    Gates(false);
}

void bossOneStarter::Gates(bool closed) {
    BossCloseLeft->SetActive(closed);
    BossCloseRight->SetActive(closed);
}

void bossOneStarter::OnUpdate() {
    auto& entry = gameObject().Need<platform::BoxCollider>();
    if (myCheck->Need<Checkpoint>().playerEntered) entry.SetEnabled(false);
    // Comes after the checkpoint test, so a blackout frame ends with the entry enabled; a passed
    // checkpoint disables it again in the first update after the blackout.
    if (reset_.noOneCanSee()) {
        Gates(false);
        entry.SetEnabled(true);
        mainCamera->Need<SmoothCameraFollow>().isBoss = false;
    }
    if (bossScene->Need<bossOne>().bossDead) Gates(false);
}

void bossOneStarter::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    Gates(true);
    platform::AudioSystem::Get().PlayOneShot("event:/Boss01/B1_Startup", transform().position());
    bossOne& boss = bossScene->Need<bossOne>();
    boss.startBoss = true;
    mainCamera->Need<SmoothCameraFollow>().isBoss = true;
    gameObject().Need<platform::BoxCollider>().SetEnabled(false);
    // Left true, this flag would make the next OnUpdate open the gates just closed.
    boss.bossDead = false;
    if (deathCheck) deathCheck->start();
}
