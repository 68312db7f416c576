/*
 * Compares anew every frame: with number 3, three shards keep the picture hidden and a fourth
 * shows it.
 */
#include "hero/shardFrame.h"

#include "hero/GUIManager.h"

PLATFORM_REGISTER(shardFrame, platform::Behaviour, FIELDS(coinCollection, number, myPicture))

void shardFrame::OnStart() {
    myPicture->SetActive(false);
}

void shardFrame::OnUpdate() {
    myPicture->SetActive(number < static_cast<float>(coinCollection->Need<GUIManager>().coinsCollected));
}
