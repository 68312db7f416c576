#pragma once
#include "platform/Prelude.h"

// The rain of rocks while the first boss laughs: in the first physics step of each burst it drops
// `numToSpawn` pairs of a big and a little rock at random places over the arena. The drop area is given
// in this object's space, so the rain follows wherever the scene puts the arena.
class rockShake : public Behaviour {
public:
    int numToSpawn = 0;
    Vector3 position;
    Ref<GameObject> Bigrock;
    Ref<GameObject> Littlerock;
    int spawned = 0;
    Ref<GameObject> bossScene;

    // More pairs than this in one burst are taken for a typing error in the scene.
    static constexpr int kMostPairs = 50;

    void OnCreated() override;
    void OnStep() override;
};
