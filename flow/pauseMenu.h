#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace Zorvik {
class DetectEscapeKey;
}
class GUIManager;
class selectedSwitch;

// The level's pause menu on "PauseMenu", owner of the pause state. Each frame it applies the pause (time
// scale 0.00001, the hero's input locked, backdrop and main page shown) or the running state (time scale
// 1 unless a sequence holds `disablePause`), applies the volume settings to the buses, shows one of its
// pages (controls, letters gallery, options) and answers "Start" and "Cancel". Going to the background
// pauses too. The options (volumes, levitation speed, vertical sync, resolution, quality) last for the
// run; nothing of them is stored.
class pauseMenu : public Behaviour {
public:
    bool paused = false;
    bool disablePause = false;
    bool showMainMenu = false;
    bool controlMenu = false;
    bool optionsMenu = false;
    bool galleryMenu = false;
    bool canPressBack = true;
    bool allowEnableToggle = false; // the menu itself locked the hero's input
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
    Ref<Zorvik::DetectEscapeKey> escapeDetector;
    // Made at start: the pause music and the click of the sound slider, and the five buses.
    platform::EventInstance pauseMusic;
    platform::EventInstance clicker;
    platform::Bus sfxBus, ambianceBus, musicBus, BOnemusicBus, BTwomusicBus;

    // The time scale while paused: never 0, so waits stretch instead of stopping for good.
    static constexpr float PAUSED_TIME_SCALE = 0.00001f;

    void OnStart() override;
    void OnUpdate() override;
    void OnBackground(bool background) override;
    void OnRemoved() override;

    // Bound to the menu's buttons and sliders.
    void Resume();
    void LastCheckpoint();
    // Leaves the level for the title; also called by the confirm-return dialog.
    void Quit();
    void Back();
    void Controls();
    void Gallery();
    void Options();
    void AdjustMusic(float newmusicVolume);
    void AdjustSfx(float newsfxVolume);
    void levitationAdjust(float speedAdjust);
    void VsyncOn();
    void VsyncOff();
    void res1280();
    void res1366();
    void res1600();
    void res1920();
    void qualityUltra();
    void qualityGreat();
    void qualityLow();
    void showControls();
    void hideControls();

private:
    // OnUpdate's steps, in order.
    void ApplyVolumes();
    void PlacePages();
    void ApplyState();
    void AnswerStart();
    void AnswerCancel();

    bool SubMenuOpen() const { return controlMenu || optionsMenu || galleryMenu; }
    GUIManager& gui() const;
    selectedSwitch& selection() const;

    bool quitting_ = false;
};
