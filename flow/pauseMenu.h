#pragma once
#include "platform/Prelude.h"

// The level's pause menu on "PauseMenu", owner of the pause state. A placeholder: fields only, which the
// sound zones read (`paused`); no behaviour yet.
class pauseMenu : public Behaviour {
public:
    bool paused = false;
    bool disablePause = false;
    bool showMainMenu = false;
    bool controlMenu = false;
    bool optionsMenu = false;
    bool galleryMenu = false;
    bool canPressBack = true;
    bool allowEnableToggle = false;
    float sfxVolume = 1;
    float musicVolume = 1;
    Ref<GameObject> player;
    Ref<GameObject> grabBox;
    Ref<GameObject> mainController;
    Ref<GameObject> myGui;
    Ref<GameObject> bg;
    Ref<GameObject> mainMenu;
    Ref<GameObject> controlGraphics;
    Ref<GameObject> galleryGraphics;
    Vector3 galleryPos;
    Ref<GameObject> options;
    Ref<GameObject> optionsXbox;
    Ref<GameObject> mainParent;
    Ref<GameObject> controlsUI;
    Ref<GameObject> tutsUI;
    Ref<GameObject> chapterBanners;
    Ref<GameObject> shardPromptObj;
    Ref<GameObject> letterPromptObj;
};
