/*
 * Runs the pause menu from a set of flags. Button handlers and key answers mostly write flags such
 * as paused, showMainMenu and the sub-page flags, and OnUpdate turns them into visible state in a
 * fixed order: volumes, main page, sub-pages, paused or running state, then input. As input comes
 * last, what it changes shows in the next frame. The paused or running state is written again
 * every frame, so a sequence that wants its own time scale must hold disablePause. OnBackground
 * and Quit act at once, outside these steps.
 */
#include "flow/pauseMenu.h"

#include "flow/gameLoader.h"
#include "flow/selectedSwitch.h"
#include "hero/GUIManager.h"
#include "hero/GrabPickups.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "mobile/DetectEscapeKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/SceneManager.h"

PLATFORM_REGISTER(pauseMenu, platform::Behaviour,
                  FIELDS(paused, disablePause, showMainMenu, controlMenu, optionsMenu, galleryMenu,
                         canPressBack, allowEnableToggle, sfxVolume, musicVolume, player, grabBox,
                         mainController, myGui, bg, mainMenu, controlGraphics, galleryGraphics, galleryPos,
                         options, optionsXbox, mainParent, controlsUI, tutsUI, chapterBanners, shardPromptObj,
                         letterPromptObj, escapeDetector),
                  METHODS(Resume, LastCheckpoint, Quit, Back, Controls, Gallery, Options, AdjustMusic,
                          AdjustSfx, levitationAdjust, VsyncOn, VsyncOff, res1280, res1366, res1600, res1920,
                          qualityUltra, qualityGreat, qualityLow, showControls, hideControls))

using platform::StopMode;
using platform::TouchControls;

void pauseMenu::OnStart() {
    // Must be read before the first PlacePages, which moves the gallery away; later frames place
    // it from this saved point.
    galleryPos = galleryGraphics->transform().position();
    grabBox = GameObject::Find("grabBox");
    bg->SetActive(false);
    player = GameObject::Find("Player");
    auto& audio = platform::AudioSystem::Get();
    pauseMusic = audio.CreateInstance("event:/Menu/Menu_Pause", this);
    clicker = audio.CreateInstance("event:/Menu/Menu_Back", this);
    sfxBus = audio.GetBus("bus:/SFX");
    ambianceBus = audio.GetBus("bus:/Ambiance");
    musicBus = audio.GetBus("bus:/EP1Music");
    BOnemusicBus = audio.GetBus("bus:/Boss01Music");
    BTwomusicBus = audio.GetBus("bus:/Boss02Music");
}

GUIManager& pauseMenu::gui() const {
    return myGui->Need<GUIManager>();
}

selectedSwitch& pauseMenu::selection() const {
    return mainParent->Need<selectedSwitch>();
}

void pauseMenu::OnUpdate() {
    // 1.
    const Vector3 hero = player->transform().position();
    pauseMusic.Set3DPosition(hero);
    clicker.Set3DPosition(hero);
    // 2.
    ApplyVolumes();
    // 3.
    mainMenu->SetActive(showMainMenu);
    // 4. The respawn blackout lifts every pause lock.
    if (player->Need<lifeControl>().noOneCanSee) disablePause = false;
    // 5, 6.
    PlacePages();
    // 7.
    ApplyState();
    // 8, 9.
    AnswerStart();
    // 10 to 12.
    AnswerCancel();
}

void pauseMenu::ApplyVolumes() {
    // The boss music buses keep their own level.
    sfxBus.SetVolume(sfxVolume);
    ambianceBus.SetVolume(sfxVolume);
    musicBus.SetVolume(musicVolume);
    // The pause music plays at a quarter of the music setting: a musicVolume of 0.8 gives 0.2.
    pauseMusic.SetVolume(musicVolume * 0.25f);
    clicker.SetVolume(sfxVolume);
}

void pauseMenu::PlacePages() {
    // The gallery goes out of sight rather than being hidden, so its slots keep running.
    if (galleryMenu) {
        // Step 3 has already run, so the main page goes in the next frame. Cancel sees the cleared
        // flag in this frame and goes back instead of resuming.
        showMainMenu = false;
        galleryGraphics->transform().SetPosition(galleryPos);
    } else {
        // Offset from the saved position, not the current one, so that repeating it every frame
        // does not push the gallery further down.
        galleryGraphics->transform().SetPosition(galleryPos - Vector3(0, 999999, 0));
    }
    if (controlMenu) {
        controlGraphics->SetActive(true);
        showMainMenu = false;
    } else {
        controlGraphics->SetActive(false);
    }
}

void pauseMenu::ApplyState() {
    auto& stopper = player->Need<playerStopper>();
    if (paused) {
        // Marks the input lock as the menu's own, so the running branch knows to release it.
        allowEnableToggle = true;
        stopper.disableInput = true;
        if (!SubMenuOpen()) mainMenu->SetActive(true);
        // At this scale a scaled wait of 1 second would take 100000 real seconds.
        Time::SetTimeScale(PAUSED_TIME_SCALE);
        bg->SetActive(true);
        return;
    }
    // Repeated in every running frame, so the next pause opens on the main page with no gallery or
    // options flag left over.
    selection().mainMenu();
    optionsMenu = galleryMenu = false;
    // Stopping it when it has stopped would change nothing; the trace shows only the stops that do.
    if (pauseMusic.playbackState() != platform::PlaybackState::Stopped) pauseMusic.Stop(StopMode::Immediate);
    // Needed even after step 3: showMainMenu stays true after a resume, so step 3 has just shown
    // the page again in this frame.
    mainMenu->SetActive(false);
    // A sequence that holds the lock keeps the time scale it set.
    if (!disablePause) Time::SetTimeScale(1);
    // Only the lock the menu set itself is released.
    if (allowEnableToggle) {
        // Cleared at once, so the release happens in one frame only. Later frames leave an input
        // lock set by a sequence alone.
        allowEnableToggle = false;
        stopper.disableInput = false;
    }
    gui().guiVisible = false;
    bg->SetActive(false);
    escapeDetector->toggle(true);
}

void pauseMenu::AnswerStart() {
    // One press either toggles the pause or leaves a sub-page, never both: the first block needs
    // all sub-pages closed and opens none, so the second block then finds nothing to close.
    if (!TouchControls::GetButtonDown("Start")) return;
    // 8. The new state takes effect in the next frame's step 7.
    if (!disablePause && !SubMenuOpen()) {
        gui().guiVisible = true;
        paused = !paused;
        if (paused)
            hideControls();
        else
            showControls();
        controlMenu = false;
        showMainMenu = true;
        options->SetActive(false);
        optionsXbox->SetActive(false);
        pauseMusic.Start();
        shardPromptObj->SetActive(false);
        letterPromptObj->SetActive(false);
        // Stays off until ApplyState's running branch turns it on again.
        escapeDetector->toggle(false);
    }
    // 9.
    if (SubMenuOpen()) Back();
}

void pauseMenu::AnswerCancel() {
    // One action per press: the next needs a release first.
    if (TouchControls::GetButtonDown("Cancel") && canPressBack) {
        canPressBack = false;
        if (showMainMenu)
            Resume();
        else
            Back();
    }
    // Tested after the press, so a press and release within the same frame still arms the next
    // one.
    if (TouchControls::GetButtonUp("Cancel")) canPressBack = true;
}

void pauseMenu::OnBackground(bool background) {
    // While a sequence holds disablePause, going to the background does not pause. Otherwise the
    // paused state is applied right here, without waiting for step 7 of the next frame.
    if (!background || disablePause) return;
    // Coming back changes nothing: the game stays paused until the player resumes.
    allowEnableToggle = true;
    gui().guiVisible = true;
    hideControls();
    player->Need<playerStopper>().disableInput = true;
    paused = true;
    if (!SubMenuOpen()) mainMenu->SetActive(true);
    Time::SetTimeScale(PAUSED_TIME_SCALE);
    bg->SetActive(true);
}

void pauseMenu::OnRemoved() {
    // Nothing of the level may carry its time scale into the title it quit to.
    if (quitting_) Time::SetTimeScale(1);
}

// Only the flag changes the state here; the next ApplyState restores the time scale, the hero's
// input and the backdrop.
void pauseMenu::Resume() {
    paused = false;
    showControls();
    pauseMusic.Stop(StopMode::AllowFadeOut);
    platform::SceneManager::CollectGarbage();
}

void pauseMenu::LastCheckpoint() {
    // A death request that counts no death.
    player->Need<lifeControl>().dieFall = true;
    showControls();
    paused = false;
}

void pauseMenu::Quit() {
    paused = false;
    // Includes both boss music buses, which ApplyVolumes leaves alone.
    for (const char* bus :
         {"bus:/EP1Music", "bus:/Ambiance", "bus:/SFX", "bus:/Boss02Music", "bus:/Boss01Music"})
        platform::AudioSystem::Get().GetBus(bus).StopAllEvents(StopMode::AllowFadeOut);
    // The time scale outlives the scene: a pause (0.00001) or a scripted slow motion carried into the
    // title would stretch its every wait by that much.
    Time::SetTimeScale(1);
    // Another script may still change the time scale before this object is removed; the flag makes
    // OnRemoved reset it once more.
    quitting_ = true;
    platform::SceneManager::UnloadSceneAsync(2);
    platform::SceneManager::LoadScene(0);
}

// The common way back from any sub-page. It hides both options objects because Options shows one
// or the other, depending on the loader's xbox flag.
void pauseMenu::Back() {
    selection().mainMenu();
    controlMenu = false;
    options->SetActive(false);
    optionsXbox->SetActive(false);
    showMainMenu = true;
    gui().guiVisible = true;
    optionsMenu = galleryMenu = false;
}

// Sets the flag and leaves showing the page to PlacePages, which also clears showMainMenu.
void pauseMenu::Controls() {
    if (TouchControls::GetButtonDown("Cancel")) Back();
    selection().ControlsMenu();
    controlMenu = true;
    gui().guiVisible = false;
}

void pauseMenu::Gallery() {
    if (TouchControls::GetButtonDown("Cancel")) Back();
    selection().galleryMenu();
    galleryMenu = true;
    gui().guiVisible = false;
}

// PlacePages does not handle the options page, so this shows the object and clears showMainMenu
// itself.
void pauseMenu::Options() {
    optionsMenu = true;
    selection().OptionsMenu();
    if (mainController->Need<gameLoader>().xbox)
        optionsXbox->SetActive(true);
    else
        options->SetActive(true);
    gui().guiVisible = false;
    showMainMenu = false;
}

// Only stores the value; the next ApplyVolumes sends it to the music bus and, quartered, to the
// pause music.
void pauseMenu::AdjustMusic(float newmusicVolume) {
    musicVolume = newmusicVolume;
}

void pauseMenu::AdjustSfx(float newsfxVolume) {
    sfxVolume = newsfxVolume;
    clicker.Start(); // a click at the new level
}

void pauseMenu::levitationAdjust(float speedAdjust) {
    // Passed on without clamping, so the caller's range is the only limit here.
    grabBox->Need<GrabPickups>().speedAdjustment = speedAdjust;
}

void pauseMenu::VsyncOn() {
    platform::QualitySettings::SetVSyncCount(1);
}

void pauseMenu::VsyncOff() {
    platform::QualitySettings::SetVSyncCount(0);
}

void pauseMenu::res1280() {
    platform::Screen::SetResolution(1280, 720, true);
}

void pauseMenu::res1366() {
    platform::Screen::SetResolution(1366, 768, true);
}

void pauseMenu::res1600() {
    platform::Screen::SetResolution(1600, 900, true);
}

void pauseMenu::res1920() {
    platform::Screen::SetResolution(1920, 1080, true);
}

// Level 0 is the highest.
void pauseMenu::qualityUltra() {
    platform::QualitySettings::SetQualityLevel(0);
}

void pauseMenu::qualityGreat() {
    platform::QualitySettings::SetQualityLevel(1);
}

void pauseMenu::qualityLow() {
    platform::QualitySettings::SetQualityLevel(2);
}

void pauseMenu::showControls() {
    controlsUI->SetActive(true);
    tutsUI->SetActive(true);
    chapterBanners->SetActive(true);
}

void pauseMenu::hideControls() {
    // controlsUI stands for all three objects: if it is already hidden, the other two are left as
    // they are.
    if (!controlsUI->activeSelf()) return;
    controlsUI->SetActive(false);
    tutsUI->SetActive(false);
    chapterBanners->SetActive(false);
}
