#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

// Something drawn. Headless, its state is kept for tests and the later viewer: `shape` ("cube",
// "sphere", "capsule", "cylinder", "plane", "quad" or "" for none) and `size` tell the viewer what to
// draw.
class Renderer : public Component {
public:
    std::vector<Material> materials{Material{}};
    std::string shape;
    Vector3 size{1, 1, 1};
    int sortingOrder = 0;

    // This renderer's own first material (added when the list is empty).
    Material& material();
    const Material& material() const;
    // Live and inside the view of a live camera.
    bool isVisible() const;
    // A sphere around the object's position holding the shape, for visibility.
    float boundingRadius() const;

    bool ReadExtra(std::string_view path, Json& out) const override;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};
class ParticleRenderer : public Renderer {}; // the older particle emitter's renderer

// A polyline through `positions` (world space, or the object's local space).
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position); // an index outside the count logs an error
    Vector3 GetPosition(int index) const;
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
};

class Light : public Component {
public:
    float intensity = 1;
    float range = 10;
    Color color = Color(1, 1, 1, 1);
    float spotAngle = 30;
};

// A particle system's playback state; bursts are traced as "particles.emit" with the object and count.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool emissionEnabled = true;
    bool loop = true;
    float duration = 5;
    float rateOverTime = 10;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    void Emit(int count);
    int emittedCount() const { return emitted_; } // particles emitted by bursts since the last Play

    bool ReadExtra(std::string_view path, Json& out) const override;

protected:
    // Reactivating a system restarts it.
    void LiveChanged(bool live) override;

private:
    bool playing_ = false;
    int emitted_ = 0;
};

// The older particle emitter: an emit flag and one-shot bursts.
class ParticleEmitter : public Component {
public:
    bool emit = true;
    float minEmission = 10, maxEmission = 10;
    void Emit(); // one burst
    void Emit(int count);
    int bursts() const { return bursts_; }
    bool ReadExtra(std::string_view path, Json& out) const override;

private:
    int bursts_ = 0;
};

} // namespace platform
