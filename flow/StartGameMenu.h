#pragma once
#include <vector>

#include "mobile/PlayServiceRequestStatus.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Event.h"
#include "platform/runtime/SceneManager.h"

namespace platform {
class Animator;
class Image;
class ParticleSystem;
} // namespace platform
namespace Zorvik {
class DetectEscapeKey;
class RatePromptDialog;
} // namespace Zorvik

// The title scene's controller. It waits for the run's one cloud read of the player's progress behind a
// loading mask, plays the logo sequence, offers new game, continue, chapter select, the checkpoint
// selector and the achievements screen, plays the skippable title intro before a new game, and loads the
// level behind a progress bar. It writes the keys by which the level chooses its start kind, counts the
// title visits down to the rating prompt and asks the store for the expansion file when it is missing.
// Its steps are traced ("title").
class StartGameMenu : public Behaviour {
public:
    int canloadgame = 0;
    bool canLoad = true;
    bool canStartMenu = true;
    bool canStartNewGame = true;
    bool canStartIntroMusic = false;
    bool fadeOutLogo = false;
    bool fadeInZorvik = false;
    bool fadeOutZorvik = false;
    bool fadetoblack = false;
    float loadProgress = 0;
    platform::SceneOperation async;
    platform::EventInstance introMusic;
    platform::EventInstance ambiance;
    Ref<GameObject> mainCamera;
    Ref<GameObject> yostel;
    Ref<GameObject> zorvik;
    Ref<GameObject> black;
    Ref<GameObject> white;
    Ref<GameObject> logo;
    Ref<GameObject> mainMenu;
    Ref<GameObject> chapterGrp;
    Ref<GameObject> areYouSure;
    Ref<GameObject> areYourSure;
    Ref<GameObject> SkipBtn;
    Ref<GameObject> StartES;
    Ref<GameObject> loading;
    Ref<GameObject> loadingRadial;
    Ref<GameObject> loadingMask;
    std::vector<Ref<GameObject>> chapterBtns;
    bool unlockAllChapter = false;
    Ref<platform::Image> loader;
    Ref<platform::Animator> camAnimator;
    Ref<platform::Animator> olraAnimator;
    Ref<GameObject> olra;
    Ref<GameObject> tuvo;
    Ref<GameObject> smokeMonster;
    Ref<platform::ParticleSystem> smokePS;
    Ref<platform::ParticleSystem> em; // the smoke's emission
    Ref<Zorvik::DetectEscapeKey> escapeDetector;
    Ref<Zorvik::RatePromptDialog> rateDlg;

    static constexpr const char* LEVEL_SCENE = "EPISODE01";

    ~StartGameMenu() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnRemoved() override;

    // The title's buttons.
    void NewGame();
    void NewGameYes();
    void NewGameNo();
    void ResumeGame();
    void chapterMenu();
    void chapterQuit();
    void chapterSelect(int ch);
    void checkPointSelect();
    void onShowAchievements();
    void skipIntro();
    void Quit();

    // The cloud read's results.
    void _onLoadedData();
    void _onFailedToLoadData(Zorvik::Services::PlayServiceRequestStatus status);
    void _onFailedToWriteData(Zorvik::Services::PlayServiceRequestStatus status);
    bool _downloadedOBB() const;

    Routine startMenu();
    Routine introScene();
    Routine loadLevel();
    Routine _loadExpansion();

private:
    // Wipes the progress for a new game: every key, the saved-game record, and the cloud copy at the
    // next write.
    void WipeProgress(bool writeStartingPoint);
    void LiftMask();
    // The cloud handlers are this title's only: they go with it.
    std::vector<platform::Subscription> subscriptions_;
};
