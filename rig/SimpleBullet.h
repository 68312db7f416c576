#pragma once
#include "platform/Prelude.h"

namespace TwinStick {

// A bullet that is only seen: it flies along its forward axis until its life time or its distance is
// used up and then goes back to the pool.
class SimpleBullet : public Behaviour {
public:
    float speed = 10;
    float lifeTime = 0.5f;
    float dist = 10000;
    float spawnTime = 0;
    Ref<Transform> tr;

    void OnEnabled() override;
    void OnUpdate() override;
};

} // namespace TwinStick
