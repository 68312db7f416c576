/*
 * Moves the UI selection, or steps a selected slider, when a device axis is newly pushed. At each
 * input latch the module reduces both axes to -1, 0 or 1 and compares them with the last frame's.
 * Horizontal is handled before vertical, and Navigation::Next picks the target by scoring the
 * screen-space centres of navigable elements.
 */
#include "platform/ui/Navigation.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/ModuleOrder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvents.h"

namespace platform {
namespace {

constexpr float kPush = 0.5f;

bool Navigable(const GameObject& g) {
    auto* s = g.GetComponent<Selectable>();
    auto* rt = g.GetComponent<RectTransform>();
    // An element with an event camera is left out, since its ScreenRect doesn't give its place on
    // the screen.
    return g.activeInHierarchy() && s && s->isLive() && s->interactable && rt && rt->isLive() &&
           !rt->EventCamera();
}

// Needs a RectTransform: Next checks this for its start, and Navigable for each candidate.
Vector2 Centre(const GameObject& g) {
    const Rect r = g.GetComponent<RectTransform>()->ScreenRect();
    return Vector2(r.x + r.width / 2, r.y + r.height / 2);
}

class NavigationModule : public EngineModule {
public:
    explicit NavigationModule(Engine& engine) : engine_(engine) {}

    void LatchInput() override {
        auto* input = engine_.module<InputModule>();
        if (!input) return;
        const int h = Push(*input, "Horizontal"), v = Push(*input, "Vertical");
        // A flip straight from 1 to -1 counts as a new push, with no need to pass through 0.
        const bool newH = h != 0 && h != lastH_, newV = v != 0 && v != lastV_;
        // Stored before the early returns, so a direction already held when an element becomes
        // selected doesn't move the selection.
        lastH_ = h;
        lastV_ = v;
        if (!newH && !newV) return;
        GameObject* from = UiEvents::selected();
        if (!from || !Navigable(*from)) return;
        if (newH) {
            if (auto* slider = from->GetComponent<Slider>()) {
                // A range of 0 to 50 moves by 5 for each push.
                const float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 10;
                slider->SetValue(slider->value + step * static_cast<float>(h));
            } else if (GameObject* to = Navigation::Next(*from, Vector2(static_cast<float>(h), 0))) {
                UiEvents::SetSelected(to);
                // A diagonal push in one frame makes its vertical move from the element just
                // reached.
                from = to;
            }
        }
        if (newV)
            if (GameObject* to = Navigation::Next(*from, Vector2(0, static_cast<float>(v))))
                UiEvents::SetSelected(to);
    }

private:
    // -1, 0 or 1: the axis pushed past half way, on the device alone (on-screen sticks steer the hero).
    static int Push(const InputModule& input, const char* axis) {
        if (!input.HasAxis(axis)) return 0;
        const float value = input.AxisRaw(axis);
        return value >= kPush ? 1 : value <= -kPush ? -1 : 0;
    }

    Engine& engine_;
    int lastH_ = 0, lastV_ = 0;
};

// After the UI's pointer events and "Submit" (-150), so a press of "Submit" acts on the element selected
// before this frame's move.
const bool kModule = ModuleRegistry::Add({"ui.navigation", ModuleOrder::UiNavigation,
                                          [](Engine& e) { return std::make_unique<NavigationModule>(e); }});

} // namespace

GameObject* Navigation::Next(const GameObject& from, Vector2 direction) {
    if (!from.GetComponent<RectTransform>()) return nullptr;
    const Vector2 origin = Centre(from);
    GameObject* best = nullptr;
    float bestScore = 0;
    // The element most nearly along the direction and closest: the dot of the direction with the unit
    // offset, over the offset's length.
    for (GameObject* g : Engine::Current().objects()) {
        if (g == &from || !Navigable(*g)) continue;
        const Vector2 offset = Centre(*g) - origin;
        const float length = offset.magnitude();
        // Centres that coincide give no direction, and dividing by the length would blow up.
        if (length < 1e-3f) continue;
        const float along = Vector2::Dot(direction, offset) / length;
        // Drops elements behind or more than about 84 degrees off the direction.
        if (along <= 0.1f) continue;
        // Nearness can outweigh alignment: pushing right, an offset of (100, 0) scores 1 / 100 =
        // 0.01, while (30, 40) scores 0.6 / 50 = 0.012 and wins. On a tie the earlier object
        // stays.
        const float score = along / length;
        if (score > bestScore) {
            bestScore = score;
            best = g;
        }
    }
    return best;
}

} // namespace platform
