/*
 * Turns one frame of the scene into SDL drawing calls with no depth buffer, so what is drawn later
 * covers what came before. Draw publishes the size, clears, sorts the components on active objects
 * into lists by type, then draws objects, lines, the GUI pass, the retained UI and the screen
 * textures in that order. Shapes come from small unit meshes, each placed by a local matrix and
 * tested against the view by a cached box before its triangles are projected. FrameRenderer holds
 * the size and the font cache, while RenderToPng wraps one Draw in an offscreen surface.
 */
#include "platform/viewer/FrameRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenTexture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"

namespace platform {
namespace {

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Tri {
    Vector3 a, b, c; // local
};

// Unit placeholder meshes centred on the origin; winding does not matter, since each triangle's normal is
// turned toward the eye for shading and the painter's order hides the far side.
std::vector<Tri> Cube() {
    std::vector<Tri> t;
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& f : n) {
        // The helper axis must not be parallel to the face normal, or the cross product would be
        // zero and the face would collapse: the two y faces use x, the other four use y.
        Vector3 u = std::abs(f.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = Vector3::Cross(f, u);
        Vector3 c = f * 0.5f;
        Vector3 p0 = c - u * 0.5f - v * 0.5f, p1 = c + u * 0.5f - v * 0.5f, p2 = c + u * 0.5f + v * 0.5f,
                p3 = c - u * 0.5f + v * 0.5f;
        t.push_back({p0, p1, p2});
        t.push_back({p0, p2, p3});
    }
    return t;
}

Vector3 Spherical(float lat, float lon, float r) {
    return Vector3(r * std::cos(lat) * std::cos(lon), r * std::sin(lat), r * std::cos(lat) * std::sin(lon));
}

// A sphere whose upper half is lifted and lower half lowered into a capsule of total height `height`
// (1 for a sphere of diameter 1): the ring quads across the equator become the straight band.
std::vector<Tri> Capsule(float radius, float height) {
    std::vector<Tri> t;
    const int rings = 8, segs = 14;
    // Half the length of the straight band, never negative: radius 0.5 with height 2 gives 0.5,
    // and with height 1 gives 0, a plain sphere.
    float half = std::max(0.f, height / 2 - radius);
    auto at = [&](int i, int j) {
        float lat = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / rings;
        float lon = 2 * Mathf::PI * static_cast<float>(j) / segs;
        Vector3 p = Spherical(lat, lon, radius);
        // Ring 4 of 8 is the equator and moves up with the top half, while ring 3 moves down, so
        // only the quads between these two stretch.
        p.y += i >= rings / 2 ? half : -half;
        return p;
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            Vector3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            t.push_back({a, b, c});
            t.push_back({a, c, d});
        }
    return t;
}

std::vector<Tri> Cylinder() {
    std::vector<Tri> t;
    const int segs = 16;
    for (int j = 0; j < segs; ++j) {
        float a0 = 2 * Mathf::PI * static_cast<float>(j) / segs;
        float a1 = 2 * Mathf::PI * static_cast<float>(j + 1) / segs;
        Vector3 p0(0.5f * std::cos(a0), -1, 0.5f * std::sin(a0)),
            p1(0.5f * std::cos(a1), -1, 0.5f * std::sin(a1));
        Vector3 q0 = p0 + Vector3(0, 2, 0), q1 = p1 + Vector3(0, 2, 0);
        t.push_back({p0, p1, q1});
        t.push_back({p0, q1, q0});
        t.push_back({Vector3(0, -1, 0), p1, p0});
        t.push_back({Vector3(0, 1, 0), q0, q1});
    }
    return t;
}

std::vector<Tri> Quad(float extent, bool horizontal) {
    float e = extent / 2;
    if (horizontal) return {{{-e, 0, -e}, {e, 0, -e}, {e, 0, e}}, {{-e, 0, -e}, {e, 0, e}, {-e, 0, e}}};
    return {{{-e, -e, 0}, {e, -e, 0}, {e, e, 0}}, {{-e, -e, 0}, {e, e, 0}, {-e, e, 0}}};
}

// The meshes are built on the first call and kept, so the returned reference stays valid. An
// unknown name gives an empty list, which BoxOf turns into an empty box and OutOfView then passes
// over.
const std::vector<Tri>& Mesh(const std::string& shape) {
    static const std::map<std::string, std::vector<Tri>> meshes = {
        {"cube", Cube()},         {"sphere", Capsule(0.5f, 1.f)}, {"capsule", Capsule(0.5f, 2.f)},
        {"cylinder", Cylinder()}, {"plane", Quad(10.f, true)},    {"quad", Quad(1.f, false)}};
    static const std::vector<Tri> none;
    auto it = meshes.find(shape);
    return it == meshes.end() ? none : it->second;
}

// The box holding a placeholder mesh, in its own units.
struct LocalBox {
    Vector3 min, max;
    bool empty = true;
};
// Grows a box over the vertices the first time a shape is asked for, then serves it from the map,
// whose references survive later insertions. The first vertex sets both corners, since starting
// from zero could stretch the box to the origin.
const LocalBox& BoxOf(const std::string& shape) {
    static std::map<std::string, LocalBox> boxes;
    auto it = boxes.find(shape);
    if (it != boxes.end()) return it->second;
    LocalBox b;
    for (const Tri& t : Mesh(shape))
        for (const Vector3& v : {t.a, t.b, t.c}) {
            b.min = b.empty ? v : Vector3::Min(b.min, v);
            b.max = b.empty ? v : Vector3::Max(b.max, v);
            b.empty = false;
        }
    return boxes.emplace(shape, b).first->second;
}

// Whether nothing of the box under `world` can reach the screen: all of it behind the near plane, or all
// in front and projected wholly beyond an edge (in front of the camera the projection of a box lies within
// that of its corners). Pixels from the bottom-left; a few pixels of slack for rounding.
bool OutOfView(const Camera::Projection& view, float nearPlane, const LocalBox& box, const Matrix4x4& world) {
    if (box.empty) return true;
    // With a near plane of zero or less, or NaN, depth can't tell which corners project sensibly,
    // so the box counts as in view.
    if (!(nearPlane > 0.f)) return false;
    constexpr float kSlack = 4.f;
    int behind = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                       i & 4 ? box.max.z : box.min.z);
        Vector3 s = view.WorldToScreenPoint(world.MultiplyPoint3x4(corner));
        if (s.z < nearPlane) {
            ++behind;
            continue;
        }
        // While every corner so far was behind, behind equals i, so the first corner in front sets
        // the bounds instead of being merged with the zeros.
        minX = i == behind ? s.x : std::min(minX, s.x);
        maxX = i == behind ? s.x : std::max(maxX, s.x);
        minY = i == behind ? s.y : std::min(minY, s.y);
        maxY = i == behind ? s.y : std::max(maxY, s.y);
    }
    if (behind == 8) return true;
    // A box that straddles the near plane has corners whose projection can't be relied on, so it
    // is kept and its triangles are judged one by one.
    if (behind > 0) return false;
    // On a view 800 wide, a box starting at x 803 is kept and one starting at 805 is passed over.
    return maxX < -kSlack || minX > view.width + kSlack || maxY < -kSlack || minY > view.height + kSlack;
}

// The shape a renderer draws: its own, or its object's collider's.
bool ShapeOf(const Renderer& r, std::string& shape, Matrix4x4& local) {
    if (!r.shape.empty()) {
        shape = r.shape;
        local = Matrix4x4::TRS(Vector3(), Quaternion::identity(), r.size);
        return true;
    }
    const GameObject& g = r.gameObject();
    if (auto* b = g.GetComponent<BoxCollider>()) {
        shape = "cube";
        local = Matrix4x4::TRS(b->center, Quaternion::identity(), b->size);
        return true;
    }
    if (auto* s = g.GetComponent<SphereCollider>()) {
        shape = "sphere";
        float d = s->radius * 2;
        local = Matrix4x4::TRS(s->center, Quaternion::identity(), Vector3(d, d, d));
        return true;
    }
    if (auto* c = g.GetComponent<CapsuleCollider>()) {
        shape = "capsule";
        // The capsule mesh is 2 high and 1 across, so height is halved and radius doubled: radius
        // 0.5 and height 3 scale it by (1, 1.5, 1). Its long axis is y, which the rotation lays
        // along x for direction 0 or z for 2.
        float d = c->radius * 2, h = c->height / 2;
        Quaternion axis = c->direction == 0   ? Quaternion::Euler(0, 0, 90)
                          : c->direction == 2 ? Quaternion::Euler(90, 0, 0)
                                              : Quaternion::identity();
        local = Matrix4x4::TRS(c->center, axis, Vector3(d, h, d));
        return true;
    }
    return false;
}

struct ScreenTri {
    SDL_Vertex v[3];
    float depth;
};

Uint8 Channel(float c) {
    // Clamping comes first because converting an out-of-range float to Uint8 is undefined; adding
    // 0.5 rounds, so 0.5 becomes 128.
    return static_cast<Uint8>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
}
SDL_Color ToSdl(const Color& c) {
    return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The colour packed as DrawText takes it.
unsigned Rgba(const Color& c) {
    SDL_Color s = ToSdl(c);
    return (unsigned(s.r) << 24) | (unsigned(s.g) << 16) | (unsigned(s.b) << 8) | s.a;
}

void FillRect(SDL_Renderer* r, float x, float y, float w, float h, const Color& c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(r, &rect);
}

} // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    if (!TTF_WasInit()) TTF_Init();
    // SDL fills without blending by default; FillRect and the untextured geometry need this mode
    // for their alpha to count.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

FrameRenderer::~FrameRenderer() {
    // Sizes that failed to open are cached as null and have nothing to close. The SDL renderer is
    // the caller's and is left alone.
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

void FrameRenderer::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

TTF_Font* FrameRenderer::Font(int size) {
    // Zero or less means 14, and the rest is held to 4 to 200: 2 becomes 4 and 500 becomes 200. A
    // failure is cached too, so that size isn't opened again each frame, and the warning appears
    // once per renderer however many sizes fail.
    size = std::clamp(size <= 0 ? 14 : size, 4, 200);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(kFontPath, size);
    if (!f && !fontMissing_) {
        fontMissing_ = true;
        Debug::Warning(std::string("No font at ") + kFontPath + ": text is not drawn");
    }
    fonts_[size] = f;
    return f;
}

void FrameRenderer::DrawText(const std::string& text, float x, float y, float w, float h, int size,
                             unsigned rgba, const std::string& alignment) {
    if (text.empty()) return;
    TTF_Font* font = Font(size);
    if (!font) return;
    const Uint8 alpha = Uint8(rgba);
    if (alpha == 0) return;
    // The glyphs are rendered opaque and faded as a whole: the font renderer reads an alpha of 0 as
    // opaque, so a text faded out would show at full strength.
    SDL_Color c{Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), 255};
    // Lines wrap at the rectangle's width, taken as at least 1 because a wrap length of 0 would
    // break only at newlines and a negative one can't be converted to Uint32.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, static_cast<Uint32>(std::max(1.f, w)));
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    float tw = static_cast<float>(s->w), th = static_cast<float>(s->h);
    SDL_FreeSurface(s);
    if (!t) return;
    SDL_SetTextureAlphaMod(t, alpha);
    // Starts at the top left and moves an axis only if the alignment names it, so an unrecognised
    // alignment stays there. With x 100 and w 200, text 80 wide is centred at 160.
    float dx = x, dy = y;
    if (alignment.find("Center") != std::string::npos || alignment == "center") dx = x + (w - tw) / 2;
    if (alignment.find("Right") != std::string::npos) dx = x + w - tw;
    if (alignment.find("middle") != std::string::npos || alignment == "center") dy = y + (h - th) / 2;
    if (alignment.find("lower") != std::string::npos) dy = y + h - th;
    SDL_FRect dst{dx, dy, tw, th};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    SDL_DestroyTexture(t);
}

FrameRenderer::Drawables FrameRenderer::FindDrawables() {
    // What a component's type draws as, found once per type.
    enum : unsigned { kRenderer = 1, kLine = 2, kGraphic = 4, kTexture = 8 };
    // Repeating the dynamic_casts for each component in each frame would be costly, so the results
    // are kept per dynamic type. A type with a second type_info address just gets a second entry.
    static std::map<const std::type_info*, unsigned> kinds;
    Drawables d;
    for (Component* c : ComponentsOnActiveObjects()) {
        auto [it, fresh] = kinds.try_emplace(&typeid(*c), 0u);
        if (fresh)
            it->second = (dynamic_cast<Renderer*>(c) ? kRenderer : 0u) |
                         (dynamic_cast<LineRenderer*>(c) ? kLine : 0u) |
                         (dynamic_cast<Graphic*>(c) ? kGraphic : 0u) |
                         (dynamic_cast<ScreenTexture*>(c) ? kTexture : 0u);
        const unsigned kind = it->second;
        // A type with both bits joins the lines alone, so that it isn't also drawn as a
        // placeholder shape. The static casts rest on the bits found by dynamic_cast.
        if (kind & kLine)
            d.lines.push_back(static_cast<LineRenderer*>(c));
        else if (kind & kRenderer)
            d.renderers.push_back(static_cast<Renderer*>(c));
        if (kind & kGraphic) d.graphics.push_back(static_cast<Graphic*>(c));
        if (kind & kTexture) d.textures.push_back(static_cast<ScreenTexture*>(c));
    }
    return d;
}

void FrameRenderer::Draw() {
    Screen::SetResolution(width_, height_, Screen::fullScreen());
    Camera* cam = Camera::main();
    ClearToBackground(cam);
    const Drawables d = FindDrawables();
    // Without a main camera there is nothing to project through, but the UI passes still run over
    // the default background.
    if (cam) {
        DrawObjects(*cam, d.renderers);
        DrawLines(*cam, d.lines);
    }
    DrawGuiPass();
    DrawRetainedUi(d.graphics);
    DrawScreenTextures(d.textures);
}

void FrameRenderer::ClearToBackground(const Camera* cam) {
    SDL_Color bg = ToSdl(cam ? cam->backgroundColor : Color(0.1f, 0.1f, 0.12f, 1));
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
}

// Triangles projected through the camera, sorted far to near. Renderers wholly out of view are passed
// over: their triangles would draw nothing.
void FrameRenderer::DrawObjects(Camera& cam, const std::vector<Renderer*>& renderers) {
    const float h = static_cast<float>(height_);
    const Camera::Projection view = cam.projection();
    const float nearPlane = cam.nearClipPlane;
    const Vector3 camPos = cam.transform().position();
    const Vector3 camFwd = cam.transform().forward();
    const Vector3 light = Vector3(-0.35f, 0.8f, -0.5f).normalized();
    std::vector<ScreenTri> tris;
    for (Renderer* r : renderers) {
        if (!r->isLive()) continue;
        std::string shape;
        Matrix4x4 local;
        if (!ShapeOf(*r, shape, local)) continue;
        Matrix4x4 world = r->transform().localToWorldMatrix() * local;
        if (OutOfView(view, nearPlane, BoxOf(shape), world)) continue;
        Color color = r->material().color;
        for (const Tri& t : Mesh(shape)) {
            Vector3 p[3] = {world.MultiplyPoint3x4(t.a), world.MultiplyPoint3x4(t.b),
                            world.MultiplyPoint3x4(t.c)};
            Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]).normalized();
            Vector3 centre = (p[0] + p[1] + p[2]) / 3.f;
            // An orthographic camera looks along one direction everywhere, while a perspective one
            // needs the direction from the triangle's own centre.
            Vector3 toEye = cam.orthographic ? -camFwd : camPos - centre;
            if (Vector3::Dot(n, toEye) < 0) n = -n; // flat shapes and either winding: face the eye
            ScreenTri st;
            bool behind = false;
            float depth = 0;
            for (int i = 0; i < 3; ++i) {
                Vector3 s = view.WorldToScreenPoint(p[i]);
                if (s.z < nearPlane) behind = true;
                depth += s.z;
                // Projection counts y from the bottom and SDL from the top: at height 600, y 100
                // becomes 500.
                st.v[i].position = SDL_FPoint{s.x, h - s.y};
                st.v[i].tex_coord = SDL_FPoint{0, 0};
            }
            // There is no clipping: one corner nearer than the near plane drops the whole
            // triangle.
            if (behind) continue;
            // Brightness runs from 0.55 for a face turned from the light to 1 for one facing it;
            // alpha isn't shaded.
            float shade = 0.55f + 0.45f * std::max(0.f, Vector3::Dot(n, light));
            SDL_Color c = ToSdl(Color(color.r * shade, color.g * shade, color.b * shade, color.a));
            for (auto& v : st.v)
                v.color = c;
            st.depth = depth / 3;
            tris.push_back(st);
        }
    }
    // Far triangles come first so that nearer ones cover them. The sort is stable, so triangles of
    // equal depth keep the order in which they were added and don't swap between frames.
    std::stable_sort(tris.begin(), tris.end(),
                     [](const ScreenTri& a, const ScreenTri& b) { return a.depth > b.depth; });
    std::vector<SDL_Vertex> verts;
    verts.reserve(tris.size() * 3);
    for (auto& t : tris)
        verts.insert(verts.end(), t.v, t.v + 3);
    if (!verts.empty())
        SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

// Each segment of a line renderer is a quad of its width at that depth.
void FrameRenderer::DrawLines(Camera& cam, const std::vector<LineRenderer*>& lines) {
    const float h = static_cast<float>(height_);
    const Camera::Projection view = cam.projection();
    const Vector3 right = cam.transform().right();
    for (LineRenderer* l : lines) {
        if (!l->isLive() || l->positions.size() < 2) continue;
        SDL_Color c = ToSdl(l->material().color);
        std::vector<SDL_Vertex> q;
        size_t n = l->positions.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            Vector3 a = l->useWorldSpace ? l->positions[i] : l->transform().TransformPoint(l->positions[i]);
            Vector3 b =
                l->useWorldSpace ? l->positions[i + 1] : l->transform().TransformPoint(l->positions[i + 1]);
            Vector3 sa = view.WorldToScreenPoint(a), sb = view.WorldToScreenPoint(b);
            if (sa.z < cam.nearClipPlane || sb.z < cam.nearClipPlane) continue;
            // Width runs linearly by point index, not by length: 0.2 to 0.6 over three points
            // gives 0.2, 0.4 and 0.6.
            float t0 = static_cast<float>(i) / static_cast<float>(n - 1),
                  t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            // A world width becomes pixels by projecting the point moved that far along the
            // camera's right and measuring the horizontal shift, so it shrinks with distance in
            // perspective. At least 1 pixel is kept, so that far lines stay visible.
            auto pixels = [&](float width, const Vector3& s, const Vector3& w) {
                Vector3 side = view.WorldToScreenPoint(w + right * width);
                return std::max(1.f, std::abs(side.x - s.x));
            };
            float wa = pixels(Mathf::Lerp(l->startWidth, l->endWidth, t0), sa, a) / 2;
            float wb = pixels(Mathf::Lerp(l->startWidth, l->endWidth, t1), sb, b) / 2;
            Vector2 d(sb.x - sa.x, -(sb.y - sa.y));
            Vector2 perp = Vector2(-d.y, d.x).normalized();
            // Two ends on the same screen point give no direction to widen across.
            if (perp.sqrMagnitude() == 0) continue;
            SDL_FPoint A{sa.x, h - sa.y}, B{sb.x, h - sb.y};
            SDL_Vertex v0{{A.x + perp.x * wa, A.y + perp.y * wa}, c, {0, 0}};
            SDL_Vertex v1{{A.x - perp.x * wa, A.y - perp.y * wa}, c, {0, 0}};
            SDL_Vertex v2{{B.x + perp.x * wb, B.y + perp.y * wb}, c, {0, 0}};
            SDL_Vertex v3{{B.x - perp.x * wb, B.y - perp.y * wb}, c, {0, 0}};
            q.insert(q.end(), {v0, v1, v2, v1, v3, v2});
        }
        if (!q.empty())
            SDL_RenderGeometry(renderer_, nullptr, q.data(), static_cast<int>(q.size()), nullptr, 0);
    }
}

// The GUI pass of the frame, in call order (rectangles from the top-left).
void FrameRenderer::DrawGuiPass() {
    std::vector<GuiCommand> gui = Gui::drawList();
    // A higher depth is drawn first and ends up underneath, the reverse of DrawScreenTextures; the
    // stable sort keeps call order within a depth.
    std::stable_sort(gui.begin(), gui.end(),
                     [](const GuiCommand& a, const GuiCommand& b) { return a.depth > b.depth; });
    for (const GuiCommand& g : gui) {
        if (g.kind == GuiCommand::Kind::Texture) {
            FillRect(renderer_, g.rect.x, g.rect.y, g.rect.width, g.rect.height, g.color);
        } else {
            // The command's colour tints the style's text colour by multiplication: 0.5 times 0.8
            // gives 0.4, and a zero alpha in either hides the text.
            Color c(g.color.r * g.style.textColor.r, g.color.g * g.style.textColor.g,
                    g.color.b * g.style.textColor.b, g.color.a * g.style.textColor.a);
            DrawText(g.text, g.rect.x, g.rect.y, g.rect.width, g.rect.height, g.style.fontSize, Rgba(c),
                     g.style.alignment);
        }
    }
}

// Images (with their fill) and texts, in creation order, by canvas order.
void FrameRenderer::DrawRetainedUi(const std::vector<Graphic*>& graphics) {
    const float h = static_cast<float>(height_);
    struct Element {
        Graphic* g;
        int order;
    };
    std::vector<Element> elements;
    for (Graphic* g : graphics) {
        if (!g->isLive()) continue;
        Canvas* canvas = g->gameObject().GetComponentInParent<Canvas>();
        // A graphic with no canvas above it sorts as order 0. Lower orders are drawn first, and
        // the stable sort below keeps creation order within one.
        elements.push_back({g, canvas ? canvas->sortingOrder : 0});
    }
    std::stable_sort(elements.begin(), elements.end(),
                     [](const Element& a, const Element& b) { return a.order < b.order; });
    for (const Element& e : elements) {
        auto* rt = e.g->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->ScreenRect();
        float top = h - r.y - r.height;
        if (auto* img = dynamic_cast<Image*>(e.g)) {
            // The fill cuts the width from the right: a fillAmount of 0.25 on a width of 200 draws
            // the left 50 pixels.
            FillRect(renderer_, r.x, top, r.width * std::clamp(img->fillAmount, 0.f, 1.f), r.height,
                     img->color);
        } else if (auto* text = dynamic_cast<Text*>(e.g)) {
            DrawText(text->text, r.x, top, r.width, r.height, text->fontSize, Rgba(text->color),
                     text->alignment);
        }
    }
    DrawSelection();
}

// A frame round the selected element, so that keyboard and gamepad players see where navigation is.
void FrameRenderer::DrawSelection() {
    GameObject* selected = UiEvents::selected();
    if (!selected || !selected->activeInHierarchy()) return;
    auto* rt = selected->GetComponent<RectTransform>();
    if (!rt || !rt->isLive()) return;
    const Rect r = rt->ScreenRect();
    const float top = static_cast<float>(height_) - r.y - r.height, t = 3;
    const Color c(1, 0.85f, 0.3f, 1);
    // The bars lie outside the element. The top and bottom ones are 2 * t wider to fill the
    // corners, and the side ones are only as high as the element, so none overlap.
    FillRect(renderer_, r.x - t, top - t, r.width + 2 * t, t, c);
    FillRect(renderer_, r.x - t, top + r.height, r.width + 2 * t, t, c);
    FillRect(renderer_, r.x - t, top, t, r.height, c);
    FillRect(renderer_, r.x + r.width, top, t, r.height, c);
}

// On-screen sticks and full-screen overlays, lowest depth first.
void FrameRenderer::DrawScreenTextures(const std::vector<ScreenTexture*>& all) {
    const float h = static_cast<float>(height_);
    std::vector<ScreenTexture*> textures;
    for (ScreenTexture* t : all)
        if (t->isLive()) textures.push_back(t);
    std::stable_sort(textures.begin(), textures.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    for (ScreenTexture* t : textures) {
        Rect r = t->ScreenRect();
        FillRect(renderer_, r.x, h - r.y - r.height, r.width, r.height, t->color);
    }
}

std::string RenderToPng(const std::string& path, int width, int height) {
    // A software renderer on a surface: no video driver, display or GPU involved.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return std::string("can't make a surface: ") + SDL_GetError();
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return std::string("can't make a renderer: ") + SDL_GetError();
    }
    std::string error;
    {
        FrameRenderer fr(r, width, height);
        fr.Draw();
        // SDL queues drawing commands; presenting runs them, so the surface holds the picture
        // before it is saved.
        SDL_RenderPresent(r);
    }
    // Written beside the target and renamed, so a reader never sees half a picture.
    std::string temp = path + ".tmp";
    if (IMG_SavePNG(surface, temp.c_str()) != 0) {
        error = std::string("can't write ") + path + ": " + IMG_GetError();
    } else {
        std::error_code ec;
        // The error code overload reports a failed rename in the returned text instead of throwing
        // past the cleanup below.
        std::filesystem::rename(temp, path, ec);
        if (ec) error = "can't write " + path + ": " + ec.message();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return error;
}

} // namespace platform
