/*
 * Redraws the beam each frame from the hit stored by the `PerFrameRaycast2D` on the same object.
 * The hit distance sets the line's end, the texture tiling and the pointer's place. Alongside it,
 * a routine started at creation slowly changes `aniDir` and `minWidth`, which the frame update
 * reads for scrolling and width.
 */
#include "hero/LaserScope2D.h"

#include <algorithm>

#include "hero/PerFrameRaycast2D.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"

PLATFORM_REGISTER(LaserScope2D, platform::Behaviour,
                  FIELDS(scrollSpeed, pulseSpeed, noiseSize, maxWidth, minWidth, aniDir, pointer, aniTime,
                         lRenderer, raycast, tr))

namespace {
// Objects the beam passes through as though they were not there.
bool Ignored(const std::string& name) {
    return name == "EnemySlowdown" || name == "SoundBox" || name == "grabBox" || name == "BridgeHouse";
}
} // namespace

void LaserScope2D::OnCreated() {
    lRenderer = gameObject().GetComponent<platform::LineRenderer>();
    aniTime = 0;
    raycast = gameObject().GetComponent<PerFrameRaycast2D>();
    tr = &transform();
    StartRoutine(ChoseNewAnimationTargetCoroutine());
}

Routine LaserScope2D::ChoseNewAnimationTargetCoroutine() {
    for (;;) {
        // Each round keeps 90% of the old value, so the scroll speed drifts instead of jumping:
        // from 1, a draw of 1.5 gives 1.05.
        aniDir = aniDir * 0.9f + Random::Range(0.5f, 1.5f) * 0.1f;
        co_await NextFrame{};
        minWidth = minWidth * 0.8f + Random::Range(0.1f, 1.f) * 0.2f;
        co_await WaitSeconds(2 * Random::value());
    }
}

void LaserScope2D::OnUpdate() {
    platform::LineRenderer& line = *lRenderer;
    platform::Material& material = line.material();
    const float dt = Time::deltaTime(), time = Time::time();
    // 1.
    Vector2 offset = material.mainTextureOffset();
    // Adding up per frame lets `aniDir` change the speed without a jump in this offset.
    offset.x += dt * aniDir * scrollSpeed;
    material.SetMainTextureOffset(offset);
    material.SetTextureOffset("_NoiseTex", Vector2(-time * aniDir * scrollSpeed, 0));
    // 2.
    const float width = std::max(minWidth, Mathf::PingPong(time * pulseSpeed, 1)) * maxWidth;
    // `minWidth` is a floor under the pulse, as a fraction of `maxWidth`: with 0.2 and 0.5 the
    // width swings between 0.1 and 0.5.
    line.SetWidth(width, width);
    // 3.
    const platform::RaycastHit hit = raycast->GetHitInfo();
    platform::Renderer* mark = pointer ? pointer->GetComponent<platform::Renderer>() : nullptr;
    if (hit.collider && !Ignored(hit.collider->gameObject().name)) {
        // 4.
        const float d = hit.distance;
        line.SetPosition(1, Vector3(0, 0, d));
        // Tiling follows length at 0.1 per unit, so the pattern does not stretch: 50 units give 5,
        // and the full 200 give the 20 used on a miss.
        material.SetMainTextureScale(Vector2(d * 0.1f, material.mainTextureScale().y));
        material.SetTextureScale("_NoiseTex", Vector2(d * 0.1f * noiseSize, noiseSize));
        if (pointer) {
            if (mark) mark->SetEnabled(true);
            Transform& p = pointer->transform();
            // One percent back toward the laser keeps the pointer out of the surface: 0.5 units at
            // a distance of 50.
            p.SetPosition(hit.point + (tr->position() - hit.point) * 0.01f);
            // A normal along the laser's up gives no turn: the pointer keeps its rotation.
            if (Vector3::Cross(hit.normal, tr->up()).sqrMagnitude() > 1e-10f)
                p.SetRotation(Quaternion::LookRotation(hit.normal, tr->up()));
            const Vector3 e = p.eulerAngles();
            p.SetEulerAngles(Vector3(90, e.y, e.z));
        }
    } else {
        // 5.
        if (mark) mark->SetEnabled(false);
        line.SetPosition(1, Vector3(0, 0, kFullLength));
        material.SetMainTextureScale(Vector2(20, material.mainTextureScale().y));
        material.SetTextureScale("_NoiseTex", Vector2(noiseSize * 20, noiseSize));
    }
}
