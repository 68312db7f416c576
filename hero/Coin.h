#pragma once
#include <string>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class GUIManager;
class TriggerParent;

// A shard (tagged "Coin", its collider a trigger). It flies to the hero once his body enters its 7-unit
// probe, counts as collected when it reaches him and waits at "ShardCollectionPoint"; it is banked (kept
// for good) once its checkpoint has been entered. A death before that puts it back in its place and takes
// it off the count. A banked shard is marked in its own preference key, so a later run knows it.
class Coin : public Behaviour {
public:
    Ref<GUIManager> gui;
    Ref<GameObject> myCheck;
    Vector3 rotation{0, 80, 0};
    float startSpeed = 5;
    float speedGain = 0.2f;
    Vector3 shardPos;
    Ref<GameObject> shardCollectionPoint;
    Ref<Transform> player;
    Ref<TriggerParent> triggerParent;
    bool activated = false;
    bool canGetCoin = true;
    bool collected = false;
    bool canCountDown = false;
    bool canSaveCoin = false;
    bool itsYours = false;
    bool overshot = false;
    bool firstShard = false;
    Ref<GameObject> shardInstruction;

    void OnCreated() override;
    void OnUpdate() override;
    void CoinGet();
    // Wait 1 s, show the explanation card for 4 s.
    Routine ShardExplanation();

    // This shard's banked key ("Shard_{name}_Banked").
    std::string bankedKey() const;
    // At level start, from the shard counter: when the banked count was read back (`kept`), a shard banked
    // in an earlier run starts banked, at the collection point and out of play, and true is returned;
    // otherwise the count starts from none and so does this shard's mark.
    bool StartBanked(bool kept);

private:
    void Bank(GUIManager& counter);
    WorldReset reset_;
};
