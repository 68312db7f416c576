#include "flow/pauseMenu.h"

#include "mobile/DetectEscapeKey.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/SceneManager.h"

PLATFORM_REGISTER(pauseMenu, platform::Behaviour,
                  FIELDS(paused, disablePause, showMainMenu, controlMenu, optionsMenu, galleryMenu,
                         canPressBack, allowEnableToggle, sfxVolume, musicVolume, player, grabBox,
                         mainController, myGui, bg, mainMenu, controlGraphics, galleryGraphics, galleryPos,
                         options, optionsXbox, mainParent, controlsUI, tutsUI, chapterBanners, shardPromptObj,
                         letterPromptObj, escapeDetector),
                  METHODS(Quit), PLACEHOLDER())

void pauseMenu::Quit() {
    paused = false;
    for (const char* bus :
         {"bus:/EP1Music", "bus:/Ambiance", "bus:/SFX", "bus:/Boss02Music", "bus:/Boss01Music"})
        platform::AudioSystem::Get().GetBus(bus).StopAllEvents(platform::StopMode::AllowFadeOut);
    // The time scale outlives the scene: a pause (0.00001) or a scripted slow motion carried into the
    // title would stretch its every wait by that much.
    Time::SetTimeScale(1);
    platform::SceneManager::UnloadSceneAsync(2);
    platform::SceneManager::LoadScene(0);
}
