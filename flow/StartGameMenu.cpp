/*
 * Runs the title from the cloud read to the level load. OnStart prepares the scene and either
 * opens the menu at once or waits for a cloud handler, which ends in LiftMask. That sets
 * `canStartMenu`, and OnUpdate turns it into the startMenu routine. Routines do the timing and
 * raise flags, while OnUpdate does the per-frame work of fades, sound positions and the loading
 * bar. New game, continue, chapter select and skip all end in loadLevel. Progress passes between
 * the title, the cloud record and the level through Preferences keys, so the order of reads and
 * writes matters.
 */
#include "flow/StartGameMenu.h"

#include "mobile/DataSyncWatcher.h"
#include "mobile/DetectEscapeKey.h"
#include "mobile/PlayServiceControl.h"
#include "mobile/RatePromptDialog.h"
#include "mobile/RegKeys.h"
#include "mobile/SavedGameData.h"
#include "mobile/SyncSavedGameData.h"
#include "platform/anim/Animator.h"
#include "platform/core/Text.h"
#include "platform/core/Trace.h"
#include "platform/render/Cursor.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Application.h"
#include "platform/services/MobileStore.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenTexture.h"

PLATFORM_REGISTER(StartGameMenu, platform::Behaviour,
                  FIELDS(canloadgame, canLoad, canStartMenu, canStartNewGame, canStartIntroMusic, fadeOutLogo,
                         fadeInZorvik, fadeOutZorvik, fadetoblack, loadProgress, mainCamera, yostel, zorvik,
                         black, white, logo, mainMenu, chapterGrp, areYouSure, areYourSure, SkipBtn, StartES,
                         loading, loadingRadial, loadingMask, chapterBtns, unlockAllChapter, loader,
                         camAnimator, olraAnimator, olra, tuvo, smokeMonster, smokePS, escapeDetector,
                         rateDlg),
                  ROUTINES(startMenu, introScene, loadLevel, _loadExpansion),
                  METHODS(NewGame, NewGameYes, NewGameNo, ResumeGame, chapterMenu, chapterQuit, chapterSelect,
                          checkPointSelect, onShowAchievements, skipIntro, Quit))

using platform::Preferences;
using Zorvik::Services::PlayServiceRequestStatus;

namespace {

void trace(const char* what, platform::Json data = platform::Json::object()) {
    data["step"] = what;
    platform::Trace::Emit("title", std::move(data));
}

// The colour an overlay is drawn in: a screen texture's, or a UI graphic's.
Color& OverlayColor(GameObject& g) {
    if (auto* t = g.GetComponent<platform::ScreenTexture>()) return t->color;
    return g.Need<platform::Graphic>().color;
}

// Moves the colour by the frame time's share of the remaining gap, so it must be called every
// frame. The fade slows as it nears the target: after 2 seconds about 86 percent of the way is
// done.
void Fade(GameObject& g, const Color& to) {
    Color& c = OverlayColor(g);
    c = Color::Lerp(c, to, Time::deltaTime());
}

// The index is that of the button in `chapterBtns`, counted from 0.
std::string ChapterKey(size_t i) {
    return platform::Format(RegKeys::ChapterUnlockedTemplate, std::to_string(i));
}

} // namespace

StartGameMenu::~StartGameMenu() = default;

void StartGameMenu::OnRemoved() {
    // The handlers capture this object, so a cloud answer that arrives after the title is gone
    // must not find them subscribed.
    subscriptions_.clear();
}

void StartGameMenu::OnStart() {
    // The time scale outlives scenes: a pause or a slow motion that the level left behind would stretch
    // every wait here by its factor.
    Time::SetTimeScale(1);
    // 1, 2.
    em = smokePS;
    // Off until startMenu shows the menu, so the escape key is not handled during the logos.
    escapeDetector->toggle(false);
    // The field starts as true; left so, the first update would start the menu before the cloud
    // has answered.
    canStartMenu = false;
    yostel->SetActive(false);
    // 3.
    mainCamera = GameObject::Find("mainCamera");
    // 4. The forest ambience is only ever stopped.
    if (platform::AudioSystem::Exists()) {
        try {
            introMusic = platform::AudioSystem::Get().CreateInstance("event:/Environment/Menu_Intro", this);
            ambiance =
                platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Forest_Background", this);
        } catch (const std::exception&) {
            // If either sound fails, both are dropped. Each later use checks isValid, so the title
            // then runs without them.
            introMusic = {};
            ambiance = {};
        }
    }
    // 5.
    canloadgame = Preferences::GetInt("canload");
    // Clears the choice of an earlier visit; chapterSelect writes a real chapter over it.
    Preferences::SetInt("loadChapter", -1);
    // 6.
    for (const auto* g : {&loading, &loadingRadial, &StartES, &areYouSure, &SkipBtn})
        (*g)->SetActive(false);
    // 7. Other values leave a button as the scene has it.
    if (!unlockAllChapter)
        for (size_t i = 0; i < chapterBtns.size(); ++i)
            if (Preferences::GetInt(ChapterKey(i)) == 0) chapterBtns[i]->SetActive(false);
    // 8 to 12.
    chapterGrp->SetActive(false);
    if (platform::SceneManager::sceneCount() > 1) platform::SceneManager::UnloadSceneAsync(2);
    platform::SceneManager::UnloadUnusedAssets();
    StartRoutine("_loadExpansion");
    // Fills the record from the local keys, before a cloud read can change it.
    Zorvik::SavedGameData::readRegistry();
    // 13. One cloud read per run that returned data; after a failure the next visit asks again.
    if (Zorvik::SyncSavedGameData::loadedData()) {
        // The data is already here, so the mask stays down and the next update starts the logo
        // sequence.
        canStartMenu = true;
        yostel->SetActive(true);
        return;
    }
    loadingMask->SetActive(true);
    using Sync = Zorvik::SyncSavedGameData;
    subscriptions_.push_back(Sync::OnLoadedData.Subscribe([this] { _onLoadedData(); }));
    subscriptions_.push_back(
        Sync::OnFailedToLoadData.Subscribe([this](PlayServiceRequestStatus s) { _onFailedToLoadData(s); }));
    subscriptions_.push_back(
        Sync::OnFailedToWriteData.Subscribe([this](PlayServiceRequestStatus s) { _onFailedToWriteData(s); }));
    trace("cloudWait");
    // Asked last, with the mask up and the handlers subscribed, so that even an answer given
    // during this call is handled.
    Sync::loadSavedGame();
}

void StartGameMenu::OnUpdate() {
    // 1. The bar reads the progress of the frame before: 0.15 before any load.
    loader->SetFillAmount(loadProgress + 0.15f);
    // After the bar is set, so a progress of 0.5 read here shows as 0.65 in the next frame.
    if (async) loadProgress = async.progress();
    // 2.
    if (canStartMenu) {
        // Cleared first, so one request starts the sequence once.
        canStartMenu = false;
        StartRoutine("startMenu");
    }
    // 3.
    if (mainCamera) {
        const Vector3 listener = mainCamera->transform().position();
        if (introMusic.isValid()) introMusic.Set3DPosition(listener);
        if (ambiance.isValid()) ambiance.Set3DPosition(listener);
    }
    // 4. Flags stay set at the target.
    if (fadeOutLogo) Fade(*yostel, Color::clear());
    if (fadeInZorvik) Fade(*zorvik, Color::white());
    if (fadeOutZorvik) Fade(*zorvik, Color::clear());
    if (fadetoblack) Fade(*black, Color::black());
}

// Both outcomes of the cloud read end here: after a failure the menu still opens, on the local
// keys.
void StartGameMenu::LiftMask() {
    loadingMask->SetActive(false);
    canStartMenu = true;
    yostel->SetActive(true);
}

void StartGameMenu::_onLoadedData() {
    // The cloud's progress replaces the local keys.
    Zorvik::SavedGameData::writeRegistry();
    // Read again after writeRegistry, since the value taken in OnStart predates the cloud's.
    canloadgame = Preferences::GetInt("canload");
    // Unlike the pass in OnStart, this one also switches buttons on, so a chapter that was locked
    // locally but is open in the cloud comes back.
    if (!unlockAllChapter)
        for (size_t i = 0; i < chapterBtns.size(); ++i)
            chapterBtns[i]->SetActive(Preferences::GetInt(ChapterKey(i)) == 1);
    trace("cloudLoaded", {{"canload", canloadgame}});
    LiftMask();
}

void StartGameMenu::_onFailedToLoadData(PlayServiceRequestStatus status) {
    trace("cloudFailed", {{"status", Zorvik::Services::StatusName(status)}});
    LiftMask();
}

// A failed write changes nothing on the title, so the menu goes on as it is.
void StartGameMenu::_onFailedToWriteData(PlayServiceRequestStatus) {}

bool StartGameMenu::_downloadedOBB() const {
    return platform::MobileStore::expansionPresent();
}

Routine StartGameMenu::_loadExpansion() {
    co_await NextFrame();
    // The request is not waited for; the menu runs on meanwhile.
    if (!_downloadedOBB()) platform::MobileStore::RequestExpansionDownload();
}

// The menu appears 9.5 seconds in: 2 with the logo, 2 for its fade out, 2.5 for the second
// picture's fade in and 3 for its fade out.
Routine StartGameMenu::startMenu() {
    platform::Cursor::SetVisible(true);
    co_await WaitSeconds(2);
    fadeOutLogo = true;
    co_await WaitSeconds(2);
    fadeInZorvik = true;
    co_await WaitSeconds(2.5);
    // Must be off before the fade out begins: with both flags set, OnUpdate would pull the same
    // colour toward white and toward clear in each frame.
    fadeInZorvik = false;
    fadeOutZorvik = true;
    co_await WaitSeconds(3);
    StartES->SetActive(true);
    escapeDetector->toggle(true);
    trace("menu", {{"canload", canloadgame}});
    co_await NextFrame();
    // The rating prompt counts title visits.
    if (Preferences::GetInt(RegKeys::PromptForRating) == 1) {
        const int counter = Preferences::GetInt(RegKeys::RatePromptCounter);
        // A counter of 2 is lowered on two visits and the prompt shows on the third. Clearing the
        // key first keeps it from showing again until something sets the key.
        if (counter <= 0) {
            Preferences::SetInt(RegKeys::PromptForRating, 0);
            rateDlg->show();
        } else {
            Preferences::SetInt(RegKeys::RatePromptCounter, counter - 1);
        }
    }
}

void StartGameMenu::WipeProgress(bool writeStartingPoint) {
    Preferences::SetInt("canload", 0);
    Preferences::SetInt("haveTuvo", 0);
    Preferences::DeleteAll();
    // The record is emptied along with the keys, because writeRegistry would otherwise bring the
    // old progress back.
    Zorvik::SavedGameData::reset();
    // Marked, so that the next cloud read puts this record over the cloud's instead of merging the old
    // progress back in.
    Zorvik::SyncSavedGameData::markReset();
    Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
    // Has to come after DeleteAll, which would remove it.
    if (writeStartingPoint) Preferences::SetString("startingPoint", "CheckPoint0");
    trace("newGame", {{"hadSave", writeStartingPoint}});
}

void StartGameMenu::NewGame() {
    // Swallows repeated presses. Answering no opens it again; after a yes or a direct start it
    // stays shut, as the level follows.
    if (!canStartNewGame) return;
    canStartNewGame = false;
    if (canloadgame == 1) {
        // Nothing is wiped yet: the save survives until NewGameYes.
        areYouSure->SetActive(true);
        mainMenu->SetActive(false);
        return;
    }
    if (canloadgame == 0) {
        // Without a save the record is wiped too: it still holds what the keys held at the title's start,
        // and the next write would otherwise put that back into the cloud.
        WipeProgress(false);
        camAnimator->SetBool("StartGame", true);
        StartRoutine("introScene");
    }
}

void StartGameMenu::NewGameYes() {
    WipeProgress(true);
    camAnimator->SetBool("StartGame", true);
    StartRoutine("introScene");
}

void StartGameMenu::NewGameNo() {
    areYouSure->SetActive(false);
    mainMenu->SetActive(true);
    canStartNewGame = true;
}

void StartGameMenu::ResumeGame() {
    // Without a save the button answers with a sound and loads nothing.
    if (canloadgame == 0) {
        if (platform::AudioSystem::Exists())
            platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_Electricity_Power_Fail",
                                                     mainCamera->transform().position());
    }
    // `canLoad` is shared with introScene, so whichever gets here first starts the load.
    if (canloadgame == 1 && canLoad) {
        canLoad = false;
        StartRoutine("loadLevel");
    }
}

void StartGameMenu::chapterMenu() {
    mainMenu->SetActive(false);
    logo->SetActive(false);
    chapterGrp->SetActive(true);
    // Off while the chapter list is open; chapterQuit turns it on again.
    escapeDetector->toggle(false);
}

void StartGameMenu::chapterQuit() {
    mainMenu->SetActive(true);
    logo->SetActive(true);
    chapterGrp->SetActive(false);
    escapeDetector->toggle(true);
}

void StartGameMenu::chapterSelect(int ch) {
    // The argument is scene data: only the seven chapters the level knows start it.
    if (ch < 0 || ch >= Zorvik::SavedGameData::TOTAL_CHAPTERS) {
        Debug::Error("StartGameMenu: chapter " + std::to_string(ch) + " is not one of 0 to 6", &gameObject());
        return;
    }
    Preferences::SetInt("canload", 1);
    Preferences::SetInt("loadChapter", ch);
    // These keys count from 1 while `ch` counts from 0: choosing 2 stores 2 in "loadChapter" and
    // clears "chapter3".
    Preferences::SetInt("chapter" + std::to_string(ch + 1), 0);
    StartRoutine("loadLevel");
}

void StartGameMenu::checkPointSelect() {
    platform::SceneManager::LoadScene("checkPointSelector");
}

void StartGameMenu::onShowAchievements() {
    Zorvik::Services::PlayServiceControl::showAchievementUI();
}

void StartGameMenu::skipIntro() {
    // Stopped first, or the intro would run on behind the loading screen and reach its own load.
    StopRoutine("introScene");
    if (introMusic.isValid()) introMusic.Stop(platform::StopMode::Immediate);
    StartRoutine("loadLevel");
}

void StartGameMenu::Quit() {
    platform::Application::Quit();
}

// Runs about 41.5 seconds: the look around comes at 26, the smoke at 31.5, the white flash at
// 33.4, the fade to black at 39.5 and then the load. `skipIntro` can end it at any wait.
Routine StartGameMenu::introScene() {
    SkipBtn->SetActive(true);
    logo->SetActive(false);
    areYourSure->SetActive(false);
    mainMenu->SetActive(false);
    canStartIntroMusic = true;
    co_await WaitSeconds(0.0001);
    if (canStartIntroMusic) {
        canStartIntroMusic = false;
        if (introMusic.isValid()) introMusic.Start();
    }
    co_await WaitSeconds(18);
    co_await WaitSeconds(8);
    olraAnimator->SetBool("LookAround", true);
    co_await WaitSeconds(5.5);
    smokeMonster->Need<platform::Animator>().Play("introSmoke");
    em->emissionEnabled = true;
    co_await WaitSeconds(1.9);
    // The white picture covers the screen for a tenth of a second, which hides the moment the two
    // figures vanish.
    white->SetActive(true);
    olra->SetActive(false);
    tuvo->SetActive(false);
    co_await WaitSeconds(0.1);
    white->SetActive(false);
    em->emissionEnabled = false;
    co_await WaitSeconds(6);
    // The flag is never cleared, so OnUpdate keeps darkening while the level loads.
    fadetoblack = true;
    co_await WaitSeconds(2);
    if (canLoad) {
        canLoad = false;
        StartRoutine("loadLevel");
    }
}

Routine StartGameMenu::loadLevel() {
    loadingRadial->SetActive(true);
    // Gone, so that neither a chapter button nor the skip button can start a second load.
    for (const auto* g : {&SkipBtn, &logo, &mainMenu, &chapterGrp})
        if (*g) platform::Destroy(*g);
    loading->SetActive(true);
    platform::SceneManager::UnloadUnusedAssets();
    Preferences::SetInt("prevScene", 0);
    trace("levelLoad",
          {{"canload", Preferences::GetInt("canload")}, {"loadChapter", Preferences::GetInt("loadChapter")}});
    // Kept in the member, not a local, because OnUpdate reads its progress for the bar.
    async = platform::SceneManager::LoadSceneAsync(LEVEL_SCENE);
    co_await async;
    // Reached when the load is done, so music still playing lasts through the loading and then
    // fades. After a skip it has already been stopped.
    if (ambiance.isValid()) ambiance.Stop(platform::StopMode::AllowFadeOut);
    if (introMusic.isValid()) introMusic.Stop(platform::StopMode::AllowFadeOut);
}
