#include "hero/Coin.h"

#include <algorithm>
#include <cstdint>

#include "hero/Checkpoint.h"
#include "hero/GUIManager.h"
#include "mobile/RegKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Text.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/Preferences.h"
#include "world/TriggerParent.h"

PLATFORM_REGISTER(Coin, platform::Behaviour,
                  FIELDS(gui, myCheck, rotation, startSpeed, speedGain, shardPos, shardCollectionPoint,
                         player, triggerParent, activated, canGetCoin, collected, canCountDown, canSaveCoin,
                         itsYours, overshot, firstShard, shardInstruction),
                  ROUTINES(ShardExplanation))

using platform::Preferences;

namespace {
// A count moved by one and kept within 0 and the shards of the level; in 64 bits, so a count set in a
// scene at the int's top cannot wrap.
int Moved(int count, int by, int most) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(count) + by, 0, std::max(most, 0)));
}
} // namespace

void Coin::OnCreated() {
    GameObject* hero = GameObject::Find("Player");
    player = hero ? &hero->transform() : nullptr;
    shardPos = transform().position();
    shardCollectionPoint = GameObject::Find("ShardCollectionPoint");
    if (gameObject().tag != "Coin") gameObject().tag = "Coin";
    if (auto* c = gameObject().GetComponent<platform::Collider>()) c->isTrigger = true;
    triggerParent = gameObject().GetComponentInChildren<TriggerParent>(true);
    if (!triggerParent) {
        GameObject* bounds = GameObject::Create("Bounds", &transform());
        auto* sphere = bounds->AddComponent<platform::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 7;
        auto* probe = bounds->AddComponent<TriggerParent>();
        probe->tagsToCheck = {"Player"};
        triggerParent = probe;
    }
}

std::string Coin::bankedKey() const {
    return platform::Format(RegKeys::ShardBankedTemplate, gameObject().name);
}

bool Coin::StartBanked(bool kept) {
    const std::string key = bankedKey();
    if (!kept) {
        // The banked count starts again from none and is written over at the next banking: so does this.
        if (Preferences::HasKey(key)) Preferences::DeleteKey(key);
        return false;
    }
    if (Preferences::GetInt(key) != 1) return false;
    collected = true;
    itsYours = true;
    canGetCoin = false;
    canCountDown = false;
    canSaveCoin = false;
    activated = false;
    transform().SetPosition(shardCollectionPoint->transform().position());
    return true;
}

void Coin::OnUpdate() {
    const Checkpoint& check = myCheck->Need<Checkpoint>();
    // 1. Once its checkpoint is passed it waits at the collection point, collected or not.
    if (check.playerEntered) transform().SetPosition(shardCollectionPoint->transform().position());
    // 2.
    const float d = Vector3::Distance(player->position(), transform().position());
    // 3. A death before banking puts it back and takes it off the count once.
    if (reset_.noOneCanSee()) {
        canGetCoin = true;
        activated = false;
        if (!itsYours && !overshot) transform().SetPosition(shardPos);
        if (collected && !check.playerEntered && canCountDown) {
            canCountDown = false;
            GUIManager& counter = *gui;
            counter.coinsCollected = Moved(counter.coinsCollected, -1, counter.coinsInLevel);
            counter.updateCoin();
        }
    }
    // 4. Banking, once.
    if (collected) {
        if (check.playerEntered) {
            itsYours = true;
            if (canSaveCoin) {
                canSaveCoin = false;
                Bank(*gui);
            }
        } else {
            canSaveCoin = true;
        }
    }
    // 5.
    transform().Rotate(rotation * Time::deltaTime(), Space::World);
    // 6. The hero's body came within the probe's reach this frame.
    if (triggerParent->collided) activated = true;
    // 7.
    if (d < 1 && canGetCoin) {
        canGetCoin = false;
        if (firstShard) StartRoutine("ShardExplanation");
        CoinGet();
        transform().SetPosition(shardCollectionPoint->transform().position());
        activated = false;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Coin_Collect",
                                                 transform().position());
    }
    // 8. Flying to the hero, ever faster.
    if (activated) {
        startSpeed += speedGain;
        transform().SetPosition(Vector3::Lerp(transform().position(), player->position(),
                                              Mathf::Clamp01(startSpeed * Time::deltaTime())));
    }
    // 9.
    if (firstShard && platform::TouchControls::GetButtonDown("Start")) {
        StopRoutine("ShardExplanation");
        shardInstruction->SetActive(false);
    }
}

void Coin::Bank(GUIManager& counter) {
    // Shards keep no identity in the record, only a count; the shard's own key keeps one banked in an
    // earlier run from counting again.
    const std::string key = bankedKey();
    if (Preferences::GetInt(key) != 1) {
        Preferences::SetInt(key, 1);
        counter.coinsSaved = Moved(counter.coinsSaved, 1, counter.coinsInLevel);
        counter.saveCoin();
    }
    counter.updateCoin();
}

void Coin::CoinGet() {
    collected = true;
    canCountDown = true;
    GUIManager& counter = *gui;
    counter.coinsCollected = Moved(counter.coinsCollected, 1, counter.coinsInLevel);
    counter.updateCoin();
}

Routine Coin::ShardExplanation() {
    co_await WaitSeconds(1);
    shardInstruction->SetActive(true);
    co_await WaitSeconds(4);
    shardInstruction->SetActive(false);
}
