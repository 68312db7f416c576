/*
 * Keeps the level's shard count, shows it as text and stores the banked part. OnStart counts the
 * objects tagged "Coin", restores the banked number and lets each Coin set itself up, then
 * refreshes the text. Later calls to updateCoin redraw from the fields, and saveCoin writes
 * coinsSaved out, so both need the fields to be set beforehand.
 */
#include "hero/GUIManager.h"

#include <algorithm>
#include <map>
#include <string>

#include "flow/gameLoader.h"
#include "hero/Coin.h"
#include "mobile/AchievementIds.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/PlayServiceControl.h"
#include "mobile/SavedGameData.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"

PLATFORM_REGISTER(GUIManager, platform::Behaviour,
                  FIELDS(coinsCollected, coinsSaved, coinsInLevel, canloadgame, mainController, guiVisible),
                  METHODS(updateCoin, saveCoin))

using platform::Preferences;

void GUIManager::OnStart() {
    canloadgame = Preferences::GetInt("canload");
    const std::vector<GameObject*> shards = GameObject::FindGameObjectsWithTag("Coin");
    coinsInLevel = static_cast<int>(shards.size());
    // Banked shards carry over only for a continued game with the xbox flag off; otherwise the
    // coins are started with false and the stored count is not read.
    const bool kept = canloadgame == 1 && !mainController->Need<gameLoader>().xbox;
    // The key is outside input: never more shards than the level holds.
    if (kept) coinsCollected = coinsSaved = std::clamp(Preferences::GetInt("coinsSaved"), 0, coinsInLevel);
    // With 3 stored, 5 shards marked banked and 10 in the level, the count becomes 5; with 6
    // stored it stays 6.
    int banked = 0;
    std::map<std::string, int> named;
    for (GameObject* g : shards) {
        auto* coin = g->GetComponent<Coin>();
        if (!coin) continue;
        // Testing for exactly 2 logs one warning per name, however many shards share it.
        if (++named[g->name] == 2)
            Debug::Warning("shards named \"" + g->name + "\" share one banked key: name each shard apart", g);
        if (coin->StartBanked(kept)) ++banked;
    }
    // Shards marked banked count even when the stored count lost them (an older cloud copy put back).
    if (kept) coinsCollected = coinsSaved = std::max(coinsSaved, std::min(banked, coinsInLevel));
    updateCoin();
}

void GUIManager::updateCoin() {
    gameObject().Need<platform::Text>().text =
        std::to_string(coinsCollected) + "/" + std::to_string(coinsInLevel);
}

void GUIManager::saveCoin() {
    Preferences::SetInt("coinsSaved", coinsSaved);
    Zorvik::SavedGameData::fields().coinCounter = Zorvik::SavedGameData::boundedCounter(coinsSaved);
    Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
    if (coinsSaved >= coinsInLevel) {
        const std::string id = Zorvik::AchievementIds::Of("ACH_THE_COLLECTOR");
        if (!id.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(id);
    }
}
