/*
 * Turns the player's entry into a save and a new respawn point. OnCreated finds the player,
 * OnStart its Health and the death counter, and OnTriggerBegin ignores entries while that Health
 * is missing. Save writes the progress both to preference keys and to the saved-game record, and
 * flags DataSyncWatcher to sync. Save is also registered as a callable method; called that way, it
 * leaves the respawn point alone.
 */
#include "hero/Checkpoint.h"

#include "hero/GUIDeaths.h"
#include "hero/Health.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/tuvoBtnCtrl.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/RegKeys.h"
#include "mobile/SavedGameData.h"
#include "platform/core/Text.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(Checkpoint, platform::Behaviour,
                  FIELDS(chapterIdx, needTuvo, finalCheckpoint, playerEntered, player, health, deathCounter),
                  METHODS(Save))

using platform::Preferences;

namespace {
// Null when the object is absent or lacks the component; Save then looks once more.
GUIDeaths* FindDeathCounter() {
    GameObject* g = GameObject::Find("GUIDeaths");
    return g ? g->GetComponent<GUIDeaths>() : nullptr;
}
} // namespace

void Checkpoint::OnCreated() {
    player = GameObject::Find("Player");
    if (gameObject().tag != "Respawn") gameObject().tag = "Respawn";
    if (auto* c = gameObject().GetComponent<platform::Collider>()) c->isTrigger = true;
}

void Checkpoint::OnStart() {
    GameObject* hero = GameObject::FindWithTag("Player");
    health = hero ? hero->GetComponent<Health>() : nullptr;
    if (!health)
        Debug::Error("For Checkpoint to work, the Player needs 'Health' script attached", &gameObject());
    deathCounter = FindDeathCounter();
}

void Checkpoint::OnTriggerBegin(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !health) return;
    // Set before the checks below, so it holds even when nothing is saved: a collected Coin tied
    // to this checkpoint banks on this flag.
    playerEntered = true;
    if (finalCheckpoint) return;
    if (!needTuvo) {
        Save();
        if (Preferences::GetInt("metTuvo") == 1)
            if (auto* buttons = player->GetComponent<tuvoBtnCtrl>()) buttons->showBtn();
        MoveRespawn();
    } else {
        // Without the pickup grabbed nothing is saved; a later entry with it grabbed saves then.
        auto& bag = player->Need<pickupTuvo>();
        if (bag.grabbed) {
            Save();
            MoveRespawn();
        }
    }
    // Puts the hero back on the plane z = 0, whether or not the entry saved; a final checkpoint
    // has already returned.
    Transform& hero = player->transform();
    const Vector3 p = hero.position();
    hero.SetPosition(Vector3(p.x, p.y, 0));
}

// lifeControl and Health each hold their own respawnPos, so both must move together.
void Checkpoint::MoveRespawn() {
    auto& life = player->Need<lifeControl>();
    life.respawnPos = transform().position();
    health->respawnPos = transform().position();
}

void Checkpoint::Save() {
    using Zorvik::SavedGameData;
    // Seven chapters exist; any other index would write a flag the record does not hold.
    if (chapterIdx >= 0 && chapterIdx < SavedGameData::TOTAL_CHAPTERS) {
        Preferences::SetInt(platform::Format(RegKeys::ChapterUnlockedTemplate, std::to_string(chapterIdx)),
                            1);
        SavedGameData::fields().chapterFlags[size_t(chapterIdx)] = true;
    } else if (chapterIdx >= 0) {
        // The default -1 means no chapter and passes silently; 7, one past the last index, lands
        // here.
        Debug::Warning(gameObject().name + ": chapterIdx " + std::to_string(chapterIdx) +
                           " is outside 0 to 6; no chapter unlocked",
                       &gameObject());
    }
    const Vector3 p = transform().position();
    Preferences::SetInt("canload", 1);
    Preferences::SetFloat("x", p.x);
    Preferences::SetFloat("y", p.y);
    Preferences::SetFloat("z", p.z);
    SavedGameData::Fields& record = SavedGameData::fields();
    record.canload = true;
    record.playerPos = p;
    Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
    if (!deathCounter) deathCounter = FindDeathCounter();
    // The key carries the object's name, so the event goes out at most once per name while the
    // preference is kept, though each save rewrites the position. Checkpoints sharing a name would
    // share the key.
    const std::string key = platform::Format(RegKeys::CheckpointUnlockedTemplate, gameObject().name);
    if (Preferences::GetInt(key) == 0) {
        Preferences::SetInt(key, 1);
        if (deathCounter) deathCounter->sendCheckpointEvent(gameObject().name);
    }
    deathCounter->CurrentCheckpoint = gameObject().name;
}
