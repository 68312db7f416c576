#include "flow/gameLoader.h"

#include <cmath>

#include "flow/corvelFall.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "mobile/MoveTutorial.h"
#include "mobile/RegKeys.h"
#include "mobile/SavedGameData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Trace.h"
#include "platform/runtime/SceneManager.h"
#include "platform/storage/Preferences.h"

// First among the game's components: the life controller and the hit points take the hero's position
// as his first respawn position, so he must stand where the start kind puts him by then.
PLATFORM_REGISTER(gameLoader, platform::Behaviour,
                  FIELDS(tuvo, player, canloadgame, haveTuvo, loadGame, muteAllMusic, introSequence, xbox,
                         dataLoaded, chapters, chapter, controlsUI, forceTutorials, forceNoTutorials,
                         forceNoDoorTutorial, moveTutor),
                  ORDER(-100))

using platform::Preferences;

const std::array<const char*, gameLoader::CHAPTER_COUNT> gameLoader::chapterPoints = {
    "CheckPoint0",  "CheckPoint7",  "CheckPoint13", "CheckPoint21",
    "CheckPoint32", "CheckPoint38", "CheckPoint45"};

const std::array<const char*, 10> gameLoader::tutorialKeys = {
    RegKeys::MoveTutorialCompleted,           RegKeys::JumpTutorialCompleted,
    RegKeys::LetterTutorialCompleted,         RegKeys::ThroughDoorTutorialCompleted,
    RegKeys::ShootTutorialCompleted,          RegKeys::ZapTutorialCompleted,
    RegKeys::PullTutorialCompleted,           RegKeys::LevitateTutorialCompleted,
    RegKeys::ShootLevitatedTutorialCompleted, RegKeys::GrabTuvoTutorialCompleted};

namespace {

platform::Json ToJson(const Vector3& v) {
    return platform::Json::array({v.x, v.y, v.z});
}

} // namespace

void gameLoader::WriteTutorialKeys(int value) {
    for (const char* key : tutorialKeys)
        Preferences::SetInt(key, value);
}

Vector3 gameLoader::SavedPosition() const {
    const Vector3 own = transform().position();
    // The keys come from outside (a cloud record, a hand-edited file): a coordinate no level reaches
    // would put the hero where physics cannot follow him.
    auto coordinate = [](const char* key, float fallback) {
        const float v = Preferences::GetFloat(key, fallback);
        return std::isfinite(v) && std::fabs(v) <= Zorvik::SavedGameData::MAX_COORDINATE ? v : fallback;
    };
    return Vector3(coordinate("x", own.x), coordinate("y", own.y), coordinate("z", own.z));
}

void gameLoader::OnCreated() {
    // 1. The start kind's first half: did the checkpoint selector start the level?
    if (Preferences::GetInt("prevScene") != 1) {
        loadGame = true;
    } else if (Preferences::GetString("startingPoint") == "CheckPoint0") {
        // The selector's first checkpoint is a fresh start.
        loadGame = true;
        Preferences::SetInt("metTuvo", 0);
        Preferences::SetInt("haveTuvo", 0);
        Preferences::SetInt("canload", 0);
        WriteTutorialKeys(0);
    } else {
        loadGame = false;
    }
    // 2, 3.
    player = GameObject::Find("Player");
    tuvo = GameObject::Find("TUVO");
    canloadgame = Preferences::GetInt("canload");
    chapter = Preferences::GetInt("loadChapter");
    haveTuvo = Preferences::GetInt("haveTuvo");
    // A scene list shorter than the chapter table would be indexed past its end.
    if (chapters.size() < CHAPTER_COUNT) chapters.resize(CHAPTER_COUNT);
    for (size_t i = 0; i < CHAPTER_COUNT; ++i)
        chapters[i] = GameObject::Find(chapterPoints[i]);

    std::string kind;
    if (!Place(kind)) return;
    platform::Trace::Emit(
        "level.start",
        {{"kind", kind}, {"hero", ToJson(player->transform().position())}, {"haveTuvo", haveTuvo}});

    // 8. Set-up flags; the last one wins.
    if (forceTutorials) WriteTutorialKeys(0);
    if (forceNoDoorTutorial) Preferences::SetInt(RegKeys::ThroughDoorTutorialCompleted, 1);
    if (forceNoTutorials) WriteTutorialKeys(1);
}

bool gameLoader::Stop(const std::string& kind, const std::string& why) {
    Debug::Error("gameLoader: " + why, &gameObject());
    platform::Trace::Emit("level.start", {{"kind", kind}, {"ended", why}});
    return false;
}

bool gameLoader::Place(std::string& kind) {
    if (!player) return Stop("none", "no object \"Player\" to place");
    Transform& hero = player->transform();
    // 4.
    hero.SetPosition(PARKING);
    // 5. Continue or chapter start.
    if (loadGame && canloadgame == 1) {
        if (chapter < 0) {
            kind = "continue";
            hero.SetPosition(SavedPosition());
        } else {
            kind = "chapter";
            // Checked before anything is stored, so a bad number changes nothing of the player's progress.
            if (chapter >= CHAPTER_COUNT)
                return Stop(kind, "\"loadChapter\" " + std::to_string(chapter) +
                                      " is no chapter (0 to 6); the hero stays parked");
            // The dog is the hero's from chapter 2 on, met from chapter 1 on.
            haveTuvo = chapter >= 2 ? 1 : 0;
            Preferences::SetInt("haveTuvo", haveTuvo);
            Preferences::SetInt("metTuvo", chapter >= 1 ? 1 : 0);
            const Ref<GameObject>& point = chapters[static_cast<size_t>(chapter)];
            if (!point)
                return Stop(kind, std::string("no start point \"") +
                                      chapterPoints[static_cast<size_t>(chapter)] + "\" for chapter " +
                                      std::to_string(chapter) + "; the hero stays parked");
            hero.SetPosition(point->transform().position());
        }
        if (haveTuvo == 1) {
            player->Need<pickupTuvo>().haveTuvo = true;
            tuvo->transform().SetPosition(SavedPosition());
        }
    }
    // 6. Checkpoint-selector start, whatever "canload" holds.
    if (!loadGame) {
        kind = "checkpointSelector";
        // Only ever an object name to look up.
        const std::string name = Preferences::GetString("startingPoint");
        GameObject* point = name.empty() ? nullptr : GameObject::Find(name);
        if (!point) return Stop(kind, "no object \"" + name + "\" to start at; the hero stays parked");
        hero.SetPosition(point->transform().position() + Vector3(0, 10, 0));
        Preferences::SetInt("haveTuvo", 1);
        Preferences::SetInt("metTuvo", 1);
        WriteTutorialKeys(1);
    }
    // 7. New game.
    if (loadGame && canloadgame == 0) {
        kind = "newGame";
        if (!chapters[0]) return Stop(kind, "no start point \"CheckPoint0\"; the hero stays parked");
        hero.SetPosition(chapters[0]->transform().position());
    }
    if (kind.empty()) kind = "none"; // "canload" holds neither 0 nor 1: nobody is placed
    return true;
}

void gameLoader::OnStart() {
    if (haveTuvo == 1) Preferences::SetInt("metTuvo", 1);
    controlsUI->SetActive(true);
    if (loadGame && canloadgame == 0) {
        GameObject* intro = platform::Instantiate(*introSequence);
        intro->Need<corvelFall>().moveTutor = moveTutor;
    }
    platform::SceneManager::CollectGarbage();
    platform::SceneManager::UnloadUnusedAssets();
}

void gameLoader::OnUpdate() {
    if (muteAllMusic)
        platform::AudioSystem::Get().PlayOneShot("event:/Menu/Menu_STOP_ALL", transform().position());
    if (!loadGame) player->Need<pickupTuvo>().haveTuvo = true;
    // After a continue or chapter start the blackout also takes hero and dog to the saved position.
    if (canloadgame == 1 && loadGame && player->Need<lifeControl>().noOneCanSee) {
        const Vector3 saved = SavedPosition();
        player->transform().SetPosition(saved);
        if (haveTuvo == 1) {
            player->Need<pickupTuvo>().haveTuvo = true;
            tuvo->transform().SetPosition(saved);
        }
        platform::SceneManager::UnloadUnusedAssets();
    }
}
