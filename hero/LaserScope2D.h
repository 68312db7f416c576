#pragma once
#include "platform/Prelude.h"

namespace platform {
class LineRenderer;
}
class PerFrameRaycast2D;

// The laser sight's beam: a two-point line in the laser's own space, scrolling and pulsing, drawn up to
// what its object's per-frame ray hits, with a pointer on the hit.
class LaserScope2D : public Behaviour {
public:
    float scrollSpeed = 0.5f;
    float pulseSpeed = 1.5f;
    float noiseSize = 1;
    float maxWidth = 0.5f;
    float minWidth = 0.2f; // drifts at random
    float aniDir = 1;      // drifts at random
    Ref<GameObject> pointer;
    float aniTime = 0;
    // Found at creation.
    Ref<platform::LineRenderer> lRenderer;
    Ref<PerFrameRaycast2D> raycast;
    Ref<Transform> tr;

    void OnCreated() override;
    void OnUpdate() override;
    // Runs for the object's life.
    virtual Routine ChoseNewAnimationTargetCoroutine();

    // The length of the beam when the ray hits nothing counted.
    static constexpr float kFullLength = 200;
};
