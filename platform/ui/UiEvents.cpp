/*
 * Delivers touches, mouse presses and Submit to UI elements. Down finds the topmost element,
 * climbs to one that receives events, and stores a capture under the pointer's id; Move and Up do
 * nothing without that capture, so a gesture must start with Down. The capture also keeps the
 * camera found at the press, which is passed along in the gesture's events. The static UiEvents
 * calls drive the same module as real input and share its captures and selection.
 */
#include "platform/ui/UiEvents.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace platform {
namespace {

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
            // The mouse presses and drags only in frames without touches: where the left button also
            // works as a finger (the window), one press must not reach an element twice. A press it
            // did take always ends.
            Vector2 mouse = input->mousePosition();
            const auto& button = input->Key(KeyCode::Mouse0);
            if (input->touches().empty()) {
                if (button.down) Down(-1, mouse);
                // The count check guards captures_[-1], which would otherwise create an empty
                // entry; an unmoved mouse sends no drag.
                if (button.held && !button.down && captures_.count(-1) && mouse != captures_[-1].last)
                    Move(-1, mouse);
            }
            // Outside the touch check, so a mouse press taken earlier is released even if a finger
            // has landed since.
            if (button.up) Up(-1, mouse);
            // Read after the pointer events, so an element selected by this frame's press can
            // already take Submit.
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
            // The cheaper checks come first; the point test may have to cast a ray through the
            // canvas camera.
            if (!rt || !rt->isLive() || !Targetable(*g) || !rt->ContainsScreenPoint(p)) continue;
            int order = SortingOrder(*g);
            // Equal orders go to the later object, which is how siblings on one canvas overlap.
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
        // Climbs from the hit element, for example from an icon to the button that holds it. If
        // nothing on the way receives events, the press is dropped without a capture.
        while (receiver && !Receives(*receiver)) {
            Transform* parent = receiver->transform().parent();
            receiver = parent ? &parent->gameObject() : nullptr;
        }
        if (!receiver) return;
        // Taken from the element that was hit, not from the receiver, which may be an ancestor
        // without a RectTransform. hit is not null here, since receiver started from it.
        auto* rect = hit->GetComponent<RectTransform>();
        Ref<Camera> camera(rect ? rect->EventCamera() : nullptr);
        // Saved before the handlers run, so a handler that calls back into Move or Up for this
        // pointer finds its capture.
        captures_[id] = Capture{Ref<GameObject>(receiver), p, p, camera};
        if (auto* s = receiver->GetComponent<Selectable>(); s && s->isLive() && s->interactable)
            selected = Ref<GameObject>(receiver);
        Deliver(*receiver, PointerEvent{id, p, Vector2(), p, camera.get()}, &PointerReceiver::OnPointerDown,
                "pointer down");
        if (auto* slider = receiver->GetComponent<Slider>()) Slide(*slider, p);
    }

    void Move(int id, Vector2 p) {
        auto it = captures_.find(id);
        if (it == captures_.end()) return;
        Capture& c = it->second;
        // Uses the old c.last for the delta, so it must come before the update: from y 40 to 25
        // the delta is -15.
        PointerEvent e{id, p, p - c.last, c.press, c.camera.get()};
        // Advanced even when the target is gone, which also keeps an unmoved mouse from sending
        // another Move.
        c.last = p;
        GameObject* g = c.target.get();
        if (!g) return;
        Deliver(*g, e, &PointerReceiver::OnDrag, "drag");
        if (auto* slider = g->GetComponent<Slider>()) Slide(*slider, p);
    }

    void Up(int id, Vector2 p) {
        auto it = captures_.find(id);
        if (it == captures_.end()) return;
        // The entry is removed before any handler runs; the copy keeps the press point and camera
        // available for the event.
        Capture c = it->second;
        captures_.erase(it);
        GameObject* g = c.target.get();
        if (!g) return;
        Deliver(*g, PointerEvent{id, p, p - c.last, c.press, c.camera.get()}, &PointerReceiver::OnPointerUp,
                "pointer up");
        auto* button = g->GetComponent<Button>();
        auto* rt = g->GetComponent<RectTransform>();
        // The test uses the button's own rectangle, even if the press landed on one of its
        // children. Click itself checks that the button is live and interactable.
        if (button && rt && rt->ContainsScreenPoint(p)) button->Click();
    }

private:
    // Lives from Down to Up. References rather than raw pointers are held because the target or
    // camera may go away in between.
    struct Capture {
        Ref<GameObject> target;
        Vector2 press, last;
        Ref<Camera> camera; // of the canvas that took the down
    };

    // Decides who gets the events, while Targetable decides what can be hit; a plain graphic
    // passes only the second.
    static bool Receives(const GameObject& g) {
        for (const auto& c : g.components())
            if (c->isLive() &&
                (dynamic_cast<PointerReceiver*>(c.get()) || dynamic_cast<Selectable*>(c.get())))
                return true;
        return false;
    }
    static bool Targetable(const GameObject& g) {
        for (const auto& c : g.components()) {
            if (!c->isLive()) continue;
            if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->raycastTarget) return true;
            if (dynamic_cast<PointerReceiver*>(c.get()) || dynamic_cast<Selectable*>(c.get())) return true;
        }
        return false;
    }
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
        // The left edge is 0 and the right edge 1, with points beyond them clamped, so dragging
        // past the end holds the slider at its limit.
        float t = r.width > 0 ? Mathf::Clamp01((local.x - r.x) / r.width) : 0.f;
        // With minValue 10 and maxValue 0, the slider runs backwards: t 0.25 gives 7.5.
        s.SetValue(s.minValue + (s.maxValue - s.minValue) * t);
    }
    void Deliver(GameObject& g, const PointerEvent& e, void (PointerReceiver::*fn)(const PointerEvent&),
                 const char* what) {
        // A snapshot, so handlers can change the component list without upsetting the loop; each
        // entry is checked again before its call.
        std::vector<Ref<Component>> targets;
        for (const auto& c : g.components())
            if (c->isLive() && dynamic_cast<PointerReceiver*>(c.get())) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.get();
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
    ModuleRegistry::Add({"ui", ModuleOrder::Ui, [](Engine& e) { return std::make_unique<UiModule>(e); }});

// Throws instead of returning null, so the UiEvents calls below can use the result directly.
UiModule& Module() {
    auto* m = Engine::Current().module<UiModule>();
    if (!m) throw std::logic_error("the ui module is not linked");
    return *m;
}

} // namespace

GameObject* UiEvents::selected() {
    return Module().selected.get();
}
void UiEvents::SetSelected(GameObject* element) {
    Module().selected = Ref<GameObject>(element);
}
// These go straight to the handlers, past LatchInput, so its rule about touches and the mouse does
// not apply to them.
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
