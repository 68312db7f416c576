#pragma once
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace platform {

struct GuiStyle {
    int fontSize = 0; // 0: the default size
    Color textColor = Color(1, 1, 1, 1);
    std::string alignment = "upperLeft";
};

// One call of the frame's GUI pass, kept until the next pass begins.
struct GuiCommand {
    enum class Kind { Label, Texture };
    Kind kind = Kind::Label;
    Rect rect; // pixels from the screen's top-left
    std::string text;
    std::string texture;
    Color color; // the GUI colour at the call (a label's style colour multiplies it)
    GuiStyle style;
    int depth = 0;
};

// Immediate-mode drawing, valid inside the GUI-pass callback only (calls elsewhere are ignored with a
// warning). The colour and depth reset to white and 0 at each pass.
class Gui {
public:
    static void Label(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, const GuiStyle& style);
    static void DrawTexture(const Rect& rect, const std::string& texture);
    static Color color();
    static void SetColor(const Color& color);
    static int depth();
    static void SetDepth(int depth);
    // The draw list of the latest GUI pass, in call order.
    static const std::vector<GuiCommand>& drawList();
};

} // namespace platform
