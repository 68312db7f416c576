/*
 * Keeps display state per engine and builds the rendering components on top of it. Screen, quality
 * and cursor calls read or write that state through one accessor, which needs a current engine
 * with the module present. Cameras combine the screen size with their transform to map points, and
 * renderers use those mapped points to decide whether they are in view. Particle components only
 * track counts and flags and send trace events. The registrations at the end expose the
 * components' fields by name.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// Per-engine display state.
class RenderModule : public EngineModule {
public:
    explicit RenderModule(Engine&) {}
    int width = 1280, height = 720;
    bool fullScreen = false;
    int targetFrameRate = 0;
    int quality = 0;
    int vSync = 1;
    bool cursorVisible = true;
};

// The constant exists for its initializer, which adds the module factory during static
// initialization, before an engine asks for its modules.
const bool kModule =
    ModuleRegistry::Add({"render", 500, [](Engine& e) { return std::make_unique<RenderModule>(e); }});

// Each call looks the module up again, so the state follows whichever engine is current. A missing
// module throws instead of returning null, which lets callers use the reference directly.
RenderModule& Display() {
    auto* m = Engine::Current().module<RenderModule>();
    if (!m) throw std::logic_error("the render module is not linked");
    return *m;
}

} // namespace

// --- renderers --------------------------------------------------------------------------------------------
Material& Renderer::material() {
    // Writing needs a real entry, so an empty list gets a default material first. The returned
    // reference lasts until the list is reallocated or that entry is removed.
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

const Material& Renderer::material() const {
    // A const read may not add to the list, so renderers without materials share this one default
    // object.
    static const Material kNone;
    return materials.empty() ? kNone : materials.front();
}

float Renderer::boundingRadius() const {
    Vector3 s = transform().lossyScale();
    // Mirrored objects have negative scale, hence the absolute values. Half the diagonal of the
    // scaled box reaches its corners: a size of 3, 4, 0 at scale 1 gives 5 * 0.5 = 2.5.
    Vector3 scaled(size.x * std::fabs(s.x), size.y * std::fabs(s.y), size.z * std::fabs(s.z));
    return scaled.magnitude() * 0.5f;
}

bool Renderer::isVisible() const {
    if (!isLive()) return false;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return false;
    Vector3 centre = transform().position();
    float radius = boundingRadius();
    for (GameObject* g : engine->objects()) {
        if (!g->activeInHierarchy()) continue;
        for (auto* cam : g->GetComponents<Camera>()) {
            if (!cam->isLive()) continue;
            Vector3 v = cam->WorldToScreenPoint(centre);
            // Depth is tested as a sphere, so an object is kept while part of it still reaches
            // between the clip planes. With radius 1 and a near plane of 0.3, a centre at depth
            // -0.5 passes because 0.5 is not below 0.3.
            if (v.z + radius < cam->nearClipPlane || v.z - radius > cam->farClipPlane) continue;
            // Pixels per world unit at that depth, to widen the screen by the radius.
            float halfHeight = cam->orthographic ? cam->orthographicSize
                                                 : std::max(v.z, cam->nearClipPlane) *
                                                       std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
            // Turns the radius into pixels: radius 1, orthographic size 5 and height 720 give 1 /
            // 5 * 720 * 0.5 = 72. In perspective the near plane is the least depth used, so a
            // centre beside or behind the camera doesn't give a zero or negative margin.
            float margin = radius / halfHeight * static_cast<float>(Screen::height()) * 0.5f;
            // One camera is enough. With a margin of 72 on a 1280 wide screen, x may run from -72
            // to 1352.
            if (v.x >= -margin && v.x <= Screen::width() + margin && v.y >= -margin &&
                v.y <= Screen::height() + margin)
                return true;
        }
    }
    return false;
}

bool Renderer::ReadExtra(std::string_view path, Json& out) const {
    // Visibility is worked out at the time of the read, as it depends on the cameras' current
    // state and is not a stored field.
    if (path == "isVisible") {
        out = isVisible();
        return true;
    }
    return false;
}

void LineRenderer::SetPositionCount(int count) {
    // Clamping comes before the cast, since a negative int would become a huge size_t.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // The count is the limit here: with 3 points, index 3 is refused and the list is left as it
    // was.
    if (index < 0 || index >= positionCount()) {
        Debug::Error("LineRenderer: position " + std::to_string(index) + " outside 0.." +
                         std::to_string(positionCount() - 1),
                     this);
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // Out of range reads give a default vector and log nothing.
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3();
}

// --- particles
// ----------------------------------------------------------------------------------------------
void ParticleSystem::Play() {
    playing_ = true;
    // The total covers bursts since the latest start, so a second Play clears it too. Stop leaves
    // it readable.
    emitted_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Bursts are accepted whether or not the system is playing, but they must contain at least one
    // particle.
    if (count <= 0) return;
    emitted_ += count;
    Trace::Emit("particles.emit", {{"object", gameObject().name}, {"count", count}});
}

void ParticleSystem::LiveChanged(bool live) {
    // A system with playOnAwake off stays stopped when it comes back, because going dead has
    // already cleared its playing flag.
    if (live && playOnAwake)
        Play();
    else if (!live)
        Stop();
}

bool ParticleSystem::ReadExtra(std::string_view path, Json& out) const {
    if (path == "isPlaying")
        out = playing_;
    else if (path == "emittedCount")
        out = emitted_;
    else
        return false;
    // Reached only for a recognised name. Unknown names return false and leave out untouched.
    return true;
}

void ParticleEmitter::Emit() {
    // lround gives a whole count from the average of the two limits: 10 and 15 average 12.5 and
    // emit 13.
    Emit(static_cast<int>(std::lround((minEmission + maxEmission) * 0.5f)));
}

void ParticleEmitter::Emit(int count) {
    // This counts calls, not particles, so a burst of 20 adds 1.
    ++bursts_;
    Trace::Emit("particles.emit", {{"object", gameObject().name}, {"count", count}});
}

bool ParticleEmitter::ReadExtra(std::string_view path, Json& out) const {
    if (path != "bursts") return false;
    out = bursts_;
    return true;
}

// --- camera
// -------------------------------------------------------------------------------------------------
Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    for (GameObject* g : engine->objects()) {
        // Both the object and, below, the camera itself must be live, so a disabled main camera
        // lets a later tagged one take its place.
        if (!g->activeInHierarchy() || g->tag != "MainCamera") continue;
        for (auto* c : g->GetComponents<Camera>())
            if (c->isLive()) return c;
    }
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

namespace {
// Half extents of the view at depth z, in world units.
Vector2 HalfExtent(const Camera& c, float z) {
    // The field of view is the full vertical angle, so half of it spans from the axis to the top
    // edge: 90 degrees at z = 10 gives h = 10. The width then follows from the aspect.
    float h = c.orthographic ? c.orthographicSize : z * std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return Vector2(h * c.aspect(), h);
}
} // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // The position is subtracted before the rotation is undone, giving an offset along the
    // camera's own axes with z as depth.
    Vector3 d = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    // A perspective view has no width at zero depth, so this must come before the divisions below.
    if (!orthographic && d.z == 0) return Vector3(0.5f, 0.5f, 0);
    // The absolute depth keeps the extents positive, so points behind the camera are not flipped
    // across the centre. Their negative z tells them apart.
    Vector2 half = HalfExtent(*this, std::fabs(d.z));
    return Vector3(0.5f + d.x / half.x * 0.5f, 0.5f + d.y / half.y * 0.5f, d.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    // Viewport 0.75 on a 720 high screen becomes pixel 540, while z passes through as world units.
    return Vector3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()),
                   v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Undoes the viewport scaling in one step, so the screen centre maps to 0 and the edges to -1
    // and 1.
    float vx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float vy = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    Vector2 half = HalfExtent(*this, screen.z);
    // In perspective a z of 0 makes both extents 0, so the result is the camera's own position
    // whatever the pixel.
    Vector3 local(vx * half.x, vy * half.y, screen.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    // The incoming z is replaced by the near plane distance, so only x and y of the argument
    // matter.
    Vector3 onNear = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    // Orthographic pixels share one direction and differ in origin. In perspective the direction
    // runs from the camera through the point on the near plane.
    Vector3 dir = orthographic ? transform().forward() : (onNear - transform().position()).normalized();
    return Ray(onNear, dir);
}

// --- screen, quality, cursor
// ----------------------------------------------------------------------------------
int Screen::width() {
    return Display().width;
}
int Screen::height() {
    return Display().height;
}
bool Screen::fullScreen() {
    return Display().fullScreen;
}
void Screen::SetFullScreen(bool on) {
    Display().fullScreen = on;
}
void Screen::SetResolution(int w, int h, bool full) {
    // Checked before anything is stored, so a refused call keeps the old size and full screen
    // flag. Width and height must stay positive because the camera maths divides by them.
    if (w <= 0 || h <= 0) {
        Debug::Error("Screen: refused resolution " + std::to_string(w) + " x " + std::to_string(h));
        return;
    }
    auto& d = Display();
    d.width = w;
    d.height = h;
    d.fullScreen = full;
}
Resolution Screen::currentResolution() {
    // The last value is a constant and does not follow the target frame rate.
    return Resolution{width(), height(), 60};
}
const std::vector<Resolution>& Screen::resolutions() {
    // Built once on first use, so the returned reference stays valid between calls. SetResolution
    // doesn't consult this list.
    static const std::vector<Resolution> kAll = {
        {1280, 720, 60}, {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    return kAll;
}
int Screen::targetFrameRate() {
    return Display().targetFrameRate;
}
void Screen::SetTargetFrameRate(int fps) {
    // Negative rates are stored as 0.
    Display().targetFrameRate = std::max(0, fps);
}

int QualitySettings::GetQualityLevel() {
    return Display().quality;
}
void QualitySettings::SetQualityLevel(int level) {
    // Out of range levels move to the nearest end: with kLevels at 3, a request for 5 becomes 2.
    Display().quality = std::clamp(level, 0, kLevels - 1);
}
int QualitySettings::vSyncCount() {
    return Display().vSync;
}
void QualitySettings::SetVSyncCount(int count) {
    Display().vSync = std::max(0, count);
}

bool Cursor::visible() {
    return Display().cursorVisible;
}
void Cursor::SetVisible(bool on) {
    Display().cursorVisible = on;
}

} // namespace platform

PLATFORM_REGISTER(platform::Renderer, platform::Component, FIELDS(materials, shape, size, sortingOrder),
                  .NoFactory())
PLATFORM_REGISTER(platform::MeshRenderer, platform::Renderer)
PLATFORM_REGISTER(platform::SkinnedMeshRenderer, platform::Renderer)
PLATFORM_REGISTER(platform::ParticleRenderer, platform::Renderer)
PLATFORM_REGISTER(platform::LineRenderer, platform::Renderer,
                  FIELDS(positions, useWorldSpace, startWidth, endWidth))
PLATFORM_REGISTER(platform::Light, platform::Component, FIELDS(intensity, range, color, spotAngle))
PLATFORM_REGISTER(platform::ParticleSystem, platform::Component,
                  FIELDS(playOnAwake, emissionEnabled, loop, duration, rateOverTime), ORDER(-1000))
PLATFORM_REGISTER(platform::ParticleEmitter, platform::Component, FIELDS(emit, minEmission, maxEmission))
PLATFORM_REGISTER(platform::Camera, platform::Component,
                  FIELDS(fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, depth,
                         backgroundColor),
                  ORDER(-1000))
