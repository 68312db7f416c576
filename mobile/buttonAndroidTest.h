#pragma once
#include "platform/Prelude.h"

// A test scene's harness: UI buttons bound to these methods push the hero's horizontal input.
class buttonAndroidTest : public Behaviour {
public:
    Ref<GameObject> player;

    void OnStart() override;
    void onMoveLeft();
    void onMoveRight();
    void onJump();
};
