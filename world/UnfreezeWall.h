#pragma once
#include "platform/Prelude.h"

// A wall held kinematic until the marked place on "ballregister" says it may go; then it is a free body.
class UnfreezeWall : public Behaviour {
public:
    Ref<GameObject> ballregister;

    void OnStart() override;
    void OnUpdate() override;
};
