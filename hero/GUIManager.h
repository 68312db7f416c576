#pragma once
#include "platform/Prelude.h"

// The shard counter on its text object: shows "collected/total", stores the banked count under
// "coinsSaved" and in the saved-game record, and asks for the collector achievement once every shard of
// the level is banked.
class GUIManager : public Behaviour {
public:
    int coinsCollected = 0; // banked or not
    int coinsSaved = 0;     // banked
    int coinsInLevel = 0;   // objects tagged "Coin" at start
    int canloadgame = 0;
    Ref<GameObject> mainController; // carries gameLoader
    bool guiVisible = false;        // set by the pause menu

    void OnStart() override;
    void updateCoin();
    void saveCoin();
};
