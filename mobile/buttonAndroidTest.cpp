/*
 * Finds the player once at start, then lets UI callbacks write -1 or 1 into its movement input,
 * which these handlers leave set.
 */
#include "mobile/buttonAndroidTest.h"

#include "hero/PlayerMove.h"

PLATFORM_REGISTER(buttonAndroidTest, platform::Behaviour, FIELDS(player),
                  METHODS(onMoveLeft, onMoveRight, onJump))

void buttonAndroidTest::OnStart() {
    player = GameObject::Find("Player");
}

void buttonAndroidTest::onMoveLeft() {
    player->Need<PlayerMove>().h = -1;
}

void buttonAndroidTest::onMoveRight() {
    player->Need<PlayerMove>().h = 1;
}

void buttonAndroidTest::onJump() {}
