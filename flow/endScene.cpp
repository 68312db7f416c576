/*
 * Plays the ending as one timed routine, with OnUpdate doing the per-frame work. Entering the
 * trigger starts EndScene, which waits between its numbered steps and raises flags; OnUpdate reads
 * them to drift the scenery, lock the hero, aim camPos and blend the overlay. switchToCut and
 * fadeIn stay set once raised, so the order of the lines in OnUpdate matters where several flags
 * write to the same target. Near its end the routine starts loadStart, which loads scene 0.
 */
#include "flow/endScene.h"

#include "flow/SmoothCameraFollow.h"
#include "flow/deathNumDisplay.h"
#include "flow/pauseMenu.h"
#include "hero/GUIDeaths.h"
#include "hero/GunControl.h"
#include "hero/playerStopper.h"
#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Graphic.h"

PLATFORM_REGISTER(endScene, platform::Behaviour,
                  FIELDS(player, gun, pause, mainCam, camPos, blackOut, GUIDeaths, endSceneContents, endAnim,
                         corvelRoot, tuvo, bubbles, bossScene, underwaterStuff, partTwo, backgroundBirds,
                         zeppelin, ecBG, ectbc, credits, ecyostel, eczorvik, circleDeath, lastCheckButton,
                         controlsUI, switchToCut, switchToTuvo, fadeOut, fadeIn, fadeOutEnd, moveBirdsNZep,
                         disablePlayer, startBirds, canQuit, canLoad),
                  ROUTINES(EndScene, loadStart))

namespace {

// A role without an id yields an empty string and is skipped, so no unlock call is made for it.
void Unlock(std::string_view role) {
    const std::string id = Zorvik::AchievementIds::Of(role);
    if (!id.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(id);
}

} // namespace

void endScene::OnStart() {
    kidsHumming = platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Melody_New", this);
    pause = GameObject::Find("PauseMenu");
    circleDeath->SetActive(false);
    gun = GameObject::Find("SHOOT");
    endSceneContents->transform().SetPosition(WAITING);
    endSceneContents->SetActive(false);
    camPos = GameObject::Find("camPos");
    mainCam = GameObject::Find("mainCamera");
    player = GameObject::Find("Player");
    blackOut = GameObject::Find("BlackOutEndScene");
    GUIDeaths = GameObject::Find("GUIDeaths");
    partTwo->SetActive(false);
    ecBG->SetActive(false);
    credits->SetActive(false);
    ecyostel->SetActive(false);
    eczorvik->SetActive(false);
}

void endScene::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("raycastDetector")) return;
    StartRoutine("EndScene");
    mainCam->Need<SmoothCameraFollow>().endScene = true;
}

Routine endScene::EndScene() {
    // Looked up at each step: the camera may have gone during a wait, which ends the ending there.
    const auto cam = [this]() -> SmoothCameraFollow& { return mainCam->Need<SmoothCameraFollow>(); };
    // 1.
    pause->Need<pauseMenu>().disablePause = true;
    controlsUI->SetActive(false);
    disablePlayer = true;
    endSceneContents->SetActive(true);
    endSceneContents->transform().SetPosition(PART_ONE);
    switchToCut = true;
    cam().followdistance = Vector3(0, 2, 70);
    cam().damping = 15;
    // The input lock alone could leave the body moving under physics; the freeze holds it in place
    // during the sequence.
    player->Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    endAnim->SetBool("startPartOne", true);
    co_await WaitSeconds(4);
    // 2.
    bubbles->Need<platform::ParticleSystem>().emissionEnabled = false;
    co_await WaitSeconds(1.1);
    // 3.
    cam().followdistance = Vector3(0, -2, 70);
    cam().damping = 0.3f;
    co_await WaitSeconds(2.9);
    // 4.
    cam().followdistance = Vector3(0, -2, 40);
    cam().damping = 0.05f;
    co_await WaitSeconds(32.5);
    // 5.
    fadeOut = true;
    bossScene->SetActive(false);
    co_await WaitSeconds(4.5);
    // 6.
    underwaterStuff->SetActive(false);
    partTwo->SetActive(true);
    cam().followdistance = Vector3(0, 0, 30);
    // The high rate takes the camera to the distant second set quickly, while fadeOut stays on for
    // another 0.5 s to cover the move.
    cam().damping = 10;
    endSceneContents->transform().SetPosition(PART_TWO);
    endAnim->SetBool("startPartTwo", true);
    switchToTuvo = true;
    startBirds = true;
    co_await WaitSeconds(0.5);
    // 7.
    startBirds = false;
    // fadeOut has to end as fadeIn begins: with both on, the two blends of each frame would nearly
    // cancel and the overlay would settle about half dark.
    fadeOut = false;
    fadeIn = true;
    co_await WaitSeconds(2);
    // 8.
    kidsHumming.Start();
    co_await WaitSeconds(8);
    // 9.
    moveBirdsNZep = true;
    co_await WaitSeconds(1.2);
    // 10.
    cam().followdistance = Vector3(-30, -15, 320);
    cam().damping = 2.5f;
    co_await WaitSeconds(0.2);
    // 11.
    cam().damping = 0.2f;
    co_await WaitSeconds(9.5);
    // 12.
    fadeOutEnd = true;
    ecBG->SetActive(true);
    ectbc->SetActive(true);
    Unlock("ACH_BEAT_GAME");
    // Five deaths still earn it, six do not. The leading :: picks the class, because the member
    // GUIDeaths hides its name in here.
    if (GUIDeaths->Need<::GUIDeaths>().deathTotal <= 5) Unlock("ACH_FIVE_TIMES");
    co_await WaitSeconds(4);
    // 13.
    ectbc->SetActive(false);
    co_await WaitSeconds(2);
    // 14.
    credits->SetActive(true);
    co_await WaitSeconds(3);
    // 15.
    credits->Need<platform::Animator>().Play("creditRoll");
    co_await WaitSeconds(15);
    // 16.
    credits->SetActive(false);
    ecBG->SetActive(false);
    co_await WaitSeconds(1);
    // 17.
    ecyostel->SetActive(true);
    co_await WaitSeconds(3);
    // 18.
    ecyostel->SetActive(false);
    co_await WaitSeconds(1);
    // 19.
    eczorvik->SetActive(true);
    co_await WaitSeconds(3);
    // 20.
    eczorvik->SetActive(false);
    co_await WaitSeconds(0.0001);
    // 21.
    canQuit = true;
    circleDeath->SetActive(true);
    circleDeath->Need<deathNumDisplay>().updateCount();
    co_await WaitSeconds(3);
    // 22. The title's load first: a missing object in this step must not leave the player at the tally.
    if (canLoad) {
        canLoad = false;
        // Runs as its own routine, so the lines below go on without waiting for the load.
        StartRoutine("loadStart");
    }
    pause->Need<pauseMenu>().disablePause = false;
    lastCheckButton->SetActive(false);
}

Routine endScene::loadStart() {
    co_await platform::SceneManager::LoadSceneAsync(0);
    Debug::Info("Loading complete");
}

void endScene::OnUpdate() {
    const float dt = Time::deltaTime();
    // 1.
    if (moveBirdsNZep) {
        // Equal speeds in opposite directions, scaled by dt so that the drift does not depend on
        // the frame rate.
        backgroundBirds->transform().Translate(Vector3(3 * dt, 0, 0), Space::World);
        zeppelin->transform().Translate(Vector3(-3 * dt, 0, 0), Space::World);
    }
    // 2. Every frame, so nothing can hand the hero back his controls; nothing clears them again.
    if (disablePlayer) {
        auto& stopper = player->Need<playerStopper>();
        stopper.disableInput = stopper.disableJump = stopper.disableShoot = true;
        gun->Need<GunControl>().disablePointers = true;
    }
    // 3. From part two on the dog is the target.
    if (switchToCut) camPos->transform().SetPosition(corvelRoot->transform().position());
    // switchToCut is still true by now, so this line must come second: its write replaces the one
    // above.
    if (switchToTuvo) camPos->transform().SetPosition(tuvo->transform().position());
    // 4. Black at once at the end; both slower fades are applied in order.
    if (fadeOutEnd || fadeOut || fadeIn) {
        // A reference, so each blend changes the image in place and starts from the result of the
        // one before.
        Color& c = blackOut->Need<platform::Graphic>().color;
        if (fadeOutEnd) c = Color::Lerp(c, Color::black(), 99 * dt);
        if (fadeOut) c = Color::Lerp(c, Color::black(), dt);
        if (fadeIn) c = Color::Lerp(c, Color::clear(), dt);
    }
    // 5. The tally hides behind the pause menu.
    if (canQuit) GUIDeaths->Need<::GUIDeaths>().isVisible = !pause->Need<pauseMenu>().paused;
}
