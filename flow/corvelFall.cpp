/*
 * Runs the intro's fall by height and then hands over to a timed routine. OnCreated hides the
 * chapter card, OnStart switches off the game camera and controls, and OnUpdate moves the intro
 * through segmentOne (falling) and segmentTwo (gliding). Dropping below 180 starts WakeUp once,
 * which over 6.4 s swaps the cameras back, returns control and destroys the object. The routine
 * and OnUpdate share disablePlayer: while it is true, each frame locks the hero again.
 */
#include "flow/corvelFall.h"

#include "flow/pauseMenu.h"
#include "hero/GunControl.h"
#include "hero/playerStopper.h"
#include "mobile/MoveTutorial.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Trace.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(corvelFall, platform::Behaviour,
                  FIELDS(myCamera, segmentTwoCam, corvel, corvelMesh, black, segmentOne, segmentTwo, corvelGo,
                         disablePlayer, canPlayLand, canWakeUp, gun, pause, player, mainCamera, playerAnim,
                         controlsUI, chapterIntro, moveTutor),
                  ROUTINES(WakeUp))

namespace {

void Lock(GameObject& hero, bool on) {
    auto& stopper = hero.Need<playerStopper>();
    stopper.disableInput = stopper.disableJump = stopper.disableShoot = on;
}

} // namespace

void corvelFall::OnCreated() {
    chapterIntro = GameObject::Find("Chapter01");
    chapterIntro->SetActive(false);
}

void corvelFall::OnStart() {
    gun = GameObject::Find("SHOOT");
    pause = GameObject::Find("PauseMenu");
    player = GameObject::Find("Player");
    mainCamera = GameObject::Find("mainCamera");
    GameObject* rig = GameObject::Find("Corvel_Loops_JNT_Baked_v01");
    playerAnim = rig ? rig->GetComponent<platform::Animator>() : nullptr;
    mainCamera->SetActive(false);
    gun->Need<GunControl>().disablePointers = true;
    controlsUI = GameObject::Find("controlsAllGrp");
    controlsUI->SetActive(false);
    platform::Trace::Emit("intro", {{"step", "fall"}, {"height", transform().localPosition().y}});
}

void corvelFall::OnUpdate() {
    const float dt = Time::deltaTime();
    // 1. Every frame, so nothing can hand the hero back his controls meanwhile.
    if (disablePlayer) {
        Lock(*player, true);
        gun->Need<GunControl>().disablePointers = true;
    }
    // 2. The fall.
    if (segmentOne) {
        gun->Need<GunControl>().overrideNoOneCanSee = true;
        pause->Need<pauseMenu>().disablePause = true;
        // One-shot latch: the sound plays on the first falling frame only, although this block
        // runs on each.
        if (canPlayLand) {
            canPlayLand = false;
            platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_Intro_Land",
                                                     transform().position());
        }
        disablePlayer = true;
        platform::Material& m = black->Need<platform::Renderer>().material();
        // The step is a share of what is left: at 30 frames a second 3 * dt is 0.1, so a tenth of
        // the remaining colour goes each frame.
        m.color = Color::Lerp(m.color, Color::clear(), 3 * dt);
        transform().Translate(Vector3(0, -150 * dt, 0), Space::World);
        myCamera->transform().Translate(Vector3(0, 0, -8 * dt), Space::World);
    }
    // 3, 4. The heights the fall passes.
    const float height = transform().localPosition().y;
    // At 150 units a second the fall takes 0.2 s from 210 to 180, so the figure starts moving
    // shortly before the glide.
    if (height < 210) corvelGo = true;
    if (height < 180) {
        corvelMesh->SetActive(false);
        // The height test can hold for many frames, so canWakeUp keeps the routine to a single
        // start.
        if (canWakeUp) {
            canWakeUp = false;
            StartRoutine("WakeUp");
        }
        // Ending the fall also keeps block 2 from setting overrideNoOneCanSee again after WakeUp
        // has cleared it.
        segmentOne = false;
        segmentTwo = true;
    }
    // 5. The falling figure is drawn toward the real hero.
    if (corvelGo) {
        Transform& figure = corvel->transform();
        figure.SetPosition(Vector3::Lerp(figure.position(), player->transform().position(), 0.14f * dt));
    }
    // 6. The glide into the landing place, the camera behind it.
    if (segmentTwo) {
        transform().SetPosition(Vector3::Lerp(transform().position(), LANDING, 3 * dt));
        const Vector3 p = transform().position();
        Transform& cam = myCamera->transform();
        // Eased at rate 2 against the intro's 3, the camera trails it; at the landing place its
        // goal is (-695, -45, -280).
        cam.SetPosition(Vector3::Lerp(cam.position(), Vector3(p.x, p.y + 5, -280), 2 * dt));
    }
}

Routine corvelFall::WakeUp() {
    gun->Need<GunControl>().overrideNoOneCanSee = false;
    playerAnim->SetBool("wakeUp", true);
    platform::Trace::Emit("intro", {{"step", "wakeUp"}});
    co_await WaitSeconds(2);
    chapterIntro->SetActive(true);
    playerAnim->SetBool("standUp", true);
    playerAnim->SetBool("wakeUp", false);
    segmentTwoCam->SetActive(false);
    mainCamera->SetActive(true);
    co_await WaitSeconds(2.4);
    // Cleared before the unlock, or the next OnUpdate would lock the hero again.
    disablePlayer = false;
    Lock(*player, false);
    gun->Need<GunControl>().disablePointers = false;
    pause->Need<pauseMenu>().disablePause = false;
    controlsUI->SetActive(true);
    platform::Trace::Emit("intro", {{"step", "control"}});
    co_await WaitSeconds(2);
    // The tutorial is handed in from outside and may be unset; the intro is removed either way.
    if (moveTutor) moveTutor->startTutorial();
    platform::Destroy(&gameObject());
}
