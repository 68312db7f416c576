/*
 * Records GUI calls as a list of commands instead of drawing them. The current engine's module
 * holds the list, the colour and depth in force, and whether a pass is open. GuiBegin resets these
 * and opens the pass, Label and DrawTexture append while it is open, and GuiEnd closes it.
 */
#include "platform/ui/Gui.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"

namespace platform {
namespace {

// The immediate-mode pass: the list is cleared as the pass begins and kept after it ends.
class GuiModule : public EngineModule {
public:
    explicit GuiModule(Engine&) {}
    void GuiBegin() override {
        // Cleared here and not in GuiEnd, so that drawList can be read between passes.
        list.clear();
        color = Color(1, 1, 1, 1);
        depth = 0;
        inPass = true;
    }
    void GuiEnd() override { inPass = false; }
    bool Accepting(const char* what) const {
        if (!inPass) Debug::Warning(std::string("Gui.") + what + " outside the GUI pass is ignored");
        return inPass;
    }
    std::vector<GuiCommand> list;
    Color color = Color(1, 1, 1, 1);
    int depth = 0;
    bool inPass = false;
};

// Initialising this constant registers the module, which is then built per engine.
const bool kModule =
    ModuleRegistry::Add({"gui", ModuleOrder::Gui, [](Engine& e) { return std::make_unique<GuiModule>(e); }});

GuiModule& Module() {
    auto* m = Engine::Current().module<GuiModule>();
    if (!m) throw std::logic_error("the ui module is not linked");
    return *m;
}

} // namespace

void Gui::Label(const Rect& rect, const std::string& text) {
    Label(rect, text, GuiStyle{});
}

void Gui::Label(const Rect& rect, const std::string& text, const GuiStyle& style) {
    auto& m = Module();
    if (!m.Accepting("Label")) return;
    GuiCommand c;
    c.kind = GuiCommand::Kind::Label;
    c.rect = rect;
    c.text = text;
    // Colour and depth are copied into the command, so a later SetColor or SetDepth leaves earlier
    // commands as they were.
    c.color = m.color;
    c.style = style;
    c.depth = m.depth;
    m.list.push_back(std::move(c));
}

void Gui::DrawTexture(const Rect& rect, const std::string& texture) {
    auto& m = Module();
    if (!m.Accepting("DrawTexture")) return;
    GuiCommand c;
    c.kind = GuiCommand::Kind::Texture;
    c.rect = rect;
    c.texture = texture;
    c.color = m.color;
    c.depth = m.depth;
    m.list.push_back(std::move(c));
}

Color Gui::color() {
    return Module().color;
}
// Not tied to an open pass, but a colour set between passes is lost when GuiBegin restores white.
void Gui::SetColor(const Color& color) {
    Module().color = color;
}
int Gui::depth() {
    return Module().depth;
}
void Gui::SetDepth(int depth) {
    Module().depth = depth;
}
// Refers to the module's own list, so copy it to keep commands beyond the next pass.
const std::vector<GuiCommand>& Gui::drawList() {
    return Module().list;
}

} // namespace platform
