#pragma once
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class Camera;
class Graphic;
class LineRenderer;
class Renderer;
class ScreenTexture;

// Draws the current engine's render state with SDL's 2D renderer: every visible object as a flat-shaded
// placeholder shape through the main camera, line renderers, then the GUI pass, the retained UI and the
// screen-space textures. Works offscreen on a software renderer, so it needs no display or GPU.
class FrameRenderer {
public:
    FrameRenderer(SDL_Renderer* renderer, int width, int height);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void Resize(int width, int height);
    void Draw();

private:
    // What a frame draws, found in one walk over the live components, each list in creation order.
    struct Drawables {
        std::vector<Renderer*> renderers; // placeholder shapes (line renderers aside)
        std::vector<LineRenderer*> lines;
        std::vector<Graphic*> graphics;
        std::vector<ScreenTexture*> textures;
    };
    static Drawables FindDrawables();
    void ClearToBackground(const Camera* cam);
    void DrawObjects(Camera& cam, const std::vector<Renderer*>& renderers);
    void DrawLines(Camera& cam, const std::vector<LineRenderer*>& lines);
    void DrawGuiPass();
    void DrawRetainedUi(const std::vector<Graphic*>& graphics);
    void DrawSelection();
    void DrawScreenTextures(const std::vector<ScreenTexture*>& textures);
    TTF_Font* Font(int size);
    void DrawText(const std::string& text, float x, float y, float w, float h, int size, unsigned rgba,
                  const std::string& alignment);

    SDL_Renderer* renderer_;
    int width_, height_;
    std::map<int, TTF_Font*> fonts_;
    bool fontMissing_ = false;
};

// Renders one frame of the current engine offscreen into a PNG file. Returns "" or the reason it failed.
std::string RenderToPng(const std::string& path, int width, int height);

} // namespace platform
