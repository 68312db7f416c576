#include "flow/pauseMenu.h"

PLATFORM_REGISTER(pauseMenu, platform::Behaviour,
                  FIELDS(paused, disablePause, showMainMenu, controlMenu, optionsMenu, galleryMenu,
                         canPressBack, allowEnableToggle, sfxVolume, musicVolume, player, grabBox,
                         mainController, myGui, bg, mainMenu, controlGraphics, galleryGraphics, galleryPos,
                         options, optionsXbox, mainParent, controlsUI, tutsUI, chapterBanners, shardPromptObj,
                         letterPromptObj),
                  PLACEHOLDER())
