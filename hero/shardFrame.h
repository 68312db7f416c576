#pragma once
#include "platform/Prelude.h"

// A picture shown once more than `number` shards are collected.
class shardFrame : public Behaviour {
public:
    Ref<GameObject> coinCollection; // carries GUIManager
    float number = 0;
    Ref<GameObject> myPicture;

    void OnStart() override;
    void OnUpdate() override;
};
