/*
 * Lays out UI rectangles, calls the methods bound to UI events, and turns touches, the mouse and
 * the Submit button into presses, drags and clicks. Layout is computed on demand by walking up the
 * transform parents; nothing is cached. On a press the module hit-tests the elements, climbs to
 * one that takes pointer events and captures it for that pointer, so later moves and the release
 * go there wherever the pointer is. Buttons and sliders reach scene methods by name through
 * InvokeBindings. The static UiEvents calls work on the same module, and so on the same captures
 * and selection.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Transform.h"

namespace platform {

// --- layout
// -------------------------------------------------------------------------------------------------
namespace {
// Looks at the direct parent only: a parent object without a RectTransform gives null, and the
// caller then lays out as a top-level element.
RectTransform* ParentRect(const Component& c) {
    Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}
Vector2 Mul(Vector2 a, Vector2 b) {
    return Vector2(a.x * b.x, a.y * b.y);
}
} // namespace

Vector2 RectTransform::size() const {
    // Stays at its default for a top-level element under a canvas with a camera, where the
    // screen's pixels are not the unit.
    Vector2 parent;
    if (RectTransform* p = ParentRect(*this))
        parent = p->size();
    else if (!EventCamera())
        parent = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // The anchors' span takes a share of the parent and sizeDelta is added to it. With a parent
    // 800 wide, anchors 0.25 to 0.75 and sizeDelta 100, the width is 0.5 * 800 + 100 = 500; with
    // equal anchors it is just sizeDelta.
    return Mul(anchorMax - anchorMin, parent) + sizeDelta;
}

Rect RectTransform::LocalRect() const {
    Vector2 s = size();
    return Rect(-s.x * pivot.x, -s.y * pivot.y, s.x, s.y);
}

Rect RectTransform::ScreenRect() const {
    // Recurses up to the topmost rectangle, so every ancestor's position and scale are already in
    // the parent's pixels used below.
    Rect parent = ParentRect(*this)
                      ? ParentRect(*this)->ScreenRect()
                      : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Vector2 pmin(parent.x, parent.y), psize(parent.width, parent.height);
    // The pivot picks the point between the two anchors. For a parent at x 0 with width 800,
    // anchors 0.25 to 0.75 and pivot 0.5, that is 0.25 + 0.5 * 0.5 = 0.5, or pixel 400.
    Vector2 anchorPoint = pmin + Mul(anchorMin + Mul(anchorMax - anchorMin, pivot), psize);
    Vector2 pivotPoint = anchorPoint + anchoredPosition;
    Vector3 scale = transform().localScale();
    Vector2 s = Mul(Mul(anchorMax - anchorMin, psize) + sizeDelta, Vector2(scale.x, scale.y));
    // Measured out from the pivot point with the scaled size, so scaling leaves the pivot where it
    // is.
    return Rect(pivotPoint.x - s.x * pivot.x, pivotPoint.y - s.y * pivot.y, s.x, s.y);
}

// The nearest canvas decides, starting with one on the object itself. Null also comes back when
// there is no canvas or its worldCamera is unset, and the other methods then treat the element as
// a screen overlay.
Camera* RectTransform::EventCamera() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<Canvas>())
            return canvas->renderMode == 0 ? nullptr : canvas->worldCamera.get();
    return nullptr;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Camera* camera, Vector2& local) const {
    if (!camera) {
        Rect r = ScreenRect();
        Vector3 scale = transform().localScale();
        // Undoes the last step of ScreenRect to get the pivot's pixel position back.
        Vector2 pivotPoint(r.x + r.width * pivot.x, r.y + r.height * pivot.y);
        Vector2 d = screenPoint - pivotPoint;
        // Pixels are divided by the scale to match LocalRect: 50 pixels right of the pivot at
        // scale 2 is 25 units. A zero scale yields 0 instead of a division by zero.
        local = Vector2(scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0);
        return true;
    }
    Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    Plane plane(transform().forward(), transform().position());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false; // parallel, or the plane is behind the camera
    // The inverse transform puts the hit point in the object's own space, the same units as
    // LocalRect.
    Vector3 p = transform().InverseTransformPoint(ray.GetPoint(enter));
    local = Vector2(p.x, p.y);
    return true;
}

// Comparing in local units lets one test serve overlay and camera canvases, including rotated
// rectangles seen through a camera.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, Camera* camera) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, camera, local) && LocalRect().Contains(local);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Mathf::Clamp01(amount);
}

Rect ScreenTexture::ScreenRect() const {
    return fullScreen ? Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))
                      : pixelRect;
}

bool ScreenTexture::HitTest(Vector2 screenPoint) const {
    return isLive() && ScreenRect().Contains(screenPoint);
}

// --- bindings
// -------------------------------------------------------------------------------------------------
void InvokeBindings(const std::vector<EventBinding>& bindings, const Component& owner,
                    const Json& eventValue) {
    for (const auto& b : bindings) {
        // Each lookup depends on the one before, so a missing target, component or type leaves m
        // null and ends in the single error path below.
        GameObject* target = b.target.get();
        std::string what = b.component + "." + b.method;
        Component* c = target ? target->GetComponent(b.component) : nullptr;
        const TypeInfo* type = c ? c->Type() : nullptr;
        const MethodInfo* m = type ? type->FindMethod(b.method) : nullptr;
        if (!m) {
            // The message names the first link that failed: the target, then the component, then
            // the method.
            Debug::Error("UI event of \"" + owner.name() + "\": " +
                             (!target ? "no target object for " + what
                              : !c    ? "\"" + target->name + "\" has no " + b.component
                                      : b.component + " has no registered method \"" + b.method + "\""),
                         &owner);
            // A broken binding is skipped, and those after it still run.
            continue;
        }
        // A fixed argument wins over the event's value: with 5 set, a slider moved to 0.3 passes
        // 5; with null set it passes 0.3. Methods without parameters get a null Json.
        Json arg = m->arity == 0 ? Json() : b.argument.value.is_null() ? eventValue : b.argument.value;
        Engine::Guard(c, "UI event", [&] { m->invoke(*c, arg); });
    }
}

void Button::Click() {
    // Checked here because pointer release and Submit both call Click without looking at
    // interactable.
    if (!isLive() || !interactable) return;
    InvokeBindings(onClick, *this, Json());
    for (auto& l : listeners_)
        Engine::Guard(this, "UI event", [&] { l(); });
}

void Slider::SetValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding, so a drag that ends on the same final value triggers
    // no bindings.
    if (v == value) return;
    // Stored before the bindings run, so a bound method that reads the slider sees the new value,
    // and one that sets the same value again returns at once.
    value = v;
    InvokeBindings(onValueChanged, *this, value);
}

// --- pointer dispatch
// -----------------------------------------------------------------------------------------
namespace {

// Tracks one capture per pointer between its press and release, keyed by finger id or by -1 for
// the mouse, plus one selected element for all pointers.
class UiModule : public EngineModule {
public:
    explicit UiModule(Engine& engine) : engine_(engine) {}

    Ref<GameObject> selected;

    // Input latched just before (the input module runs first); deliver this frame's pointer events.
    void LatchInput() override {
        if (auto* input = engine_.module<InputModule>()) {
            for (const auto& t : input->touches()) {
                if (t.phase == TouchPhase::Began)
                    Down(t.fingerId, t.position);
                else if (t.phase == TouchPhase::Moved)
                    Move(t.fingerId, t.position);
                else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
                    Up(t.fingerId, t.position);
            }
            Vector2 mouse = input->mousePosition();
            const auto& button = input->Key(KeyCode::Mouse0);
            if (button.down) Down(-1, mouse);
            // The press frame is left to Down. The count check must precede captures_[-1], since
            // operator[] would insert an empty capture.
            if (button.held && !button.down && captures_.count(-1) && mouse != captures_[-1].last)
                Move(-1, mouse);
            // Handled after Down, so a press and release within one frame still make a full click.
            if (button.up) Up(-1, mouse);
            // Runs after the pointer events, so a press in this frame already decides which button
            // Submit clicks.
            if (GameObject* s = selected.get();
                s && input->HasButton("Submit") && input->ButtonDown("Submit"))
                if (auto* b = s->GetComponent<Button>()) b->Click();
        }
    }

    GameObject* ElementAt(Vector2 p) const {
        // Topmost: highest canvas sorting order, then the latest in creation order.
        GameObject* best = nullptr;
        int bestOrder = 0;
        for (GameObject* g : engine_.objects()) {
            if (!g->activeInHierarchy()) continue;
            auto* rt = g->GetComponent<RectTransform>();
            if (!rt || !rt->isLive() || !Targetable(*g) || !rt->ContainsScreenPoint(p)) continue;
            int order = SortingOrder(*g);
            // With >=, a later object wins a tie: orders 0, 5, 5, 3 in list order pick the second
            // 5.
            if (!best || order >= bestOrder) {
                best = g;
                bestOrder = order;
            }
        }
        return best;
    }

    void Down(int id, Vector2 p) {
        GameObject* hit = ElementAt(p);
        GameObject* receiver = hit;
        // A label inside a button can be the element hit; the climb then hands the press to the
        // button.
        while (receiver && !Receives(*receiver)) {
            Transform* parent = receiver->transform().parent();
            receiver = parent ? &parent->gameObject() : nullptr;
        }
        if (!receiver) return;
        // Stored before any handler runs, with both points at the press, so the first drag's delta
        // counts from there.
        captures_[id] = Capture{Ref<GameObject>(receiver), p, p};
        // A press on a receiver that is not a live, interactable Selectable leaves the previous
        // selection in place.
        if (auto* s = receiver->GetComponent<Selectable>(); s && s->isLive() && s->interactable)
            selected = Ref<GameObject>(receiver);
        Deliver(*receiver, PointerEvent{id, p, Vector2(), p}, &PointerReceiver::OnPointerDown,
                "pointer down");
        // A slider jumps to the pressed position at once, without waiting for a drag.
        if (auto* slider = receiver->GetComponent<Slider>()) Slide(*slider, p);
    }

    void Move(int id, Vector2 p) {
        auto it = captures_.find(id);
        if (it == captures_.end()) return;
        Capture& c = it->second;
        // Built before c.last is advanced, or the delta would be zero: from x 100 to 130 it is 30.
        PointerEvent e{id, p, p - c.last, c.press};
        c.last = p;
        GameObject* g = c.target.get();
        if (!g) return;
        Deliver(*g, e, &PointerReceiver::OnDrag, "drag");
        if (auto* slider = g->GetComponent<Slider>()) Slide(*slider, p);
    }

    void Up(int id, Vector2 p) {
        auto it = captures_.find(id);
        if (it == captures_.end()) return;
        // Copied and erased before the handlers run, so the gesture is over for any pointer call
        // they make, and c stays valid.
        Capture c = it->second;
        captures_.erase(it);
        GameObject* g = c.target.get();
        if (!g) return;
        Deliver(*g, PointerEvent{id, p, p - c.last, c.press}, &PointerReceiver::OnPointerUp, "pointer up");
        auto* button = g->GetComponent<Button>();
        auto* rt = g->GetComponent<RectTransform>();
        // Releasing outside the button's own rectangle cancels the click, though the receiver
        // still gets its pointer up.
        if (button && rt && rt->ContainsScreenPoint(p)) button->Click();
    }

private:
    struct Capture {
        Ref<GameObject> target;
        Vector2 press, last;
    };

    // Stricter than Targetable: a Graphic alone can be hit but takes no events itself.
    static bool Receives(const GameObject& g) {
        for (const auto& c : g.components())
            if (c->isLive() &&
                (dynamic_cast<PointerReceiver*>(c.get()) || dynamic_cast<Selectable*>(c.get())))
                return true;
        return false;
    }
    // An element with a live raycastTarget graphic counts as hit, so it blocks whatever lies below
    // it even when neither it nor an ancestor receives events.
    static bool Targetable(const GameObject& g) {
        for (const auto& c : g.components()) {
            if (!c->isLive()) continue;
            if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->raycastTarget) return true;
            if (dynamic_cast<PointerReceiver*>(c.get()) || dynamic_cast<Selectable*>(c.get())) return true;
        }
        return false;
    }
    // The nearest canvas at or above the object gives the order; without one it is 0.
    static int SortingOrder(const GameObject& g) {
        for (const Transform* t = &g.transform(); t; t = t->parent())
            if (auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas->sortingOrder;
        return 0;
    }
    void Slide(Slider& s, Vector2 p) {
        auto* rt = s.gameObject().GetComponent<RectTransform>();
        Vector2 local;
        if (!s.isLive() || !s.interactable || !rt ||
            !rt->ScreenPointToLocalPoint(p, rt->EventCamera(), local))
            return;
        Rect r = rt->LocalRect();
        // Measured from the rectangle's left edge, so the pivot does not matter. With width 200,
        // pivot 0.5 and local.x 50, it is (50 + 100) / 200 = 0.75, which on a 0 to 10 slider sets
        // 7.5. A zero width gives 0.
        float t = r.width > 0 ? Mathf::Clamp01((local.x - r.x) / r.width) : 0.f;
        s.SetValue(s.minValue + (s.maxValue - s.minValue) * t);
    }
    void Deliver(GameObject& g, const PointerEvent& e, void (PointerReceiver::*fn)(const PointerEvent&),
                 const char* what) {
        // Collected first because a handler may change the object's component list while events
        // are being delivered.
        std::vector<Ref<Component>> targets;
        for (const auto& c : g.components())
            if (c->isLive() && dynamic_cast<PointerReceiver*>(c.get())) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.get();
            // Checked again just before the call, since an earlier handler may have removed or
            // disabled this one.
            if (!c || !c->isLive()) continue;
            auto* r = dynamic_cast<PointerReceiver*>(c);
            Engine::Guard(c, what, [&] { (r->*fn)(e); });
        }
    }

    Engine& engine_;
    std::map<int, Capture> captures_;
};

// After the device latch (-200), before the on-screen controls latch (-100).
const bool kModule =
    ModuleRegistry::Add({"ui", -150, [](Engine& e) { return std::make_unique<UiModule>(e); }});

// Looked up on the current engine at each call, so no module pointer outlives its engine here.
UiModule& Module() {
    auto* m = Engine::Current().module<UiModule>();
    if (!m) throw std::logic_error("the ui module is not linked");
    return *m;
}

} // namespace

GameObject* UiEvents::selected() {
    return Module().selected.get();
}
// Any element can be selected; Submit has an effect only if it carries a Button that accepts the
// click.
void UiEvents::SetSelected(GameObject* element) {
    Module().selected = Ref<GameObject>(element);
}
// Shares captures with real input, so an id of -1 would replace the mouse's press.
void UiEvents::PointerDown(int id, Vector2 p) {
    Module().Down(id, p);
}
void UiEvents::PointerMove(int id, Vector2 p) {
    Module().Move(id, p);
}
void UiEvents::PointerUp(int id, Vector2 p) {
    Module().Up(id, p);
}
GameObject* UiEvents::ElementAt(Vector2 p) {
    return Module().ElementAt(p);
}

} // namespace platform

// Graphic and Selectable are marked NoFactory; the concrete elements name them as their registered
// base.
PLATFORM_REGISTER(platform::RectTransform, platform::Component,
                  FIELDS(anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax), ORDER(-1000))
PLATFORM_REGISTER(platform::Canvas, platform::Component, FIELDS(renderMode, worldCamera, sortingOrder),
                  ORDER(-1000))
PLATFORM_REGISTER(platform::Graphic, platform::Component, FIELDS(color, raycastTarget), .NoFactory())
PLATFORM_REGISTER(platform::Text, platform::Graphic, FIELDS(text, fontSize, alignment))
PLATFORM_REGISTER(platform::Image, platform::Graphic, FIELDS(sprite, fillAmount))
PLATFORM_REGISTER(platform::ScreenTexture, platform::Component,
                  FIELDS(texture, pixelRect, fullScreen, color, depth))
PLATFORM_REGISTER(platform::Selectable, platform::Component, FIELDS(interactable), .NoFactory())
PLATFORM_REGISTER(platform::Button, platform::Selectable, FIELDS(onClick))
PLATFORM_REGISTER(platform::Slider, platform::Selectable,
                  FIELDS(value, minValue, maxValue, wholeNumbers, onValueChanged))
