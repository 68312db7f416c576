#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace platform {

class Camera;

// --- layout
// -------------------------------------------------------------------------------------------------

// A UI element's rectangle inside its parent's (or the screen's, at the top). Screen space is pixels from
// the bottom-left; the object's local scale scales the rectangle about its pivot.
class RectTransform : public Component {
public:
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};

    // The rectangle's size in its own units (before scale).
    Vector2 size() const;
    // Screen-space rectangle of an element on a screen-overlay canvas.
    Rect ScreenRect() const;
    // The rectangle in local units around the pivot: [-size * pivot, size * (1 - pivot)].
    Rect LocalRect() const;
    // The camera of the canvas above (null for screen-overlay canvases).
    Camera* EventCamera() const;
    // A screen point in the rectangle's local units (relative to the pivot), through `camera` onto the
    // rectangle's plane, or directly when camera is null. False when the ray misses the plane.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Camera* camera, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint, Camera* camera) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const {
        return ContainsScreenPoint(screenPoint, EventCamera());
    }
};

class Canvas : public Component {
public:
    int renderMode = 0; // 0 screen overlay, 1 screen with camera, 2 world
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
};

// --- graphics
// -------------------------------------------------------------------------------------------------

class Graphic : public Component {
public:
    Color color = Color(1, 1, 1, 1);
    bool raycastTarget = true;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    std::string alignment = "upperLeft";
};

class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1; // 0..1
    void SetFillAmount(float amount);
};

// A picture at a pixel rectangle from the screen's bottom-left (or the whole screen), drawn by `depth`
// (higher on top).
class ScreenTexture : public Component {
public:
    std::string texture;
    Rect pixelRect;
    bool fullScreen = false;
    Color color = Color(1, 1, 1, 1);
    int depth = 0;
    Rect ScreenRect() const;
    // Live and the point inside its rectangle.
    bool HitTest(Vector2 screenPoint) const;
};

// --- events
// -----------------------------------------------------------------------------------------------------

// A fixed argument for a bound method: null, a bool, a number or a text.
struct EventArgument {
    Json value;
};

template <> struct Codec<EventArgument> {
    static constexpr const char* name = "argument";
    static void Read(EventArgument& v, const Json& j, const ReadContext& c) {
        if (!(j.is_null() || j.is_boolean() || j.is_number() || j.is_string()))
            c.Fail("expected null, true or false, a number or a text");
        v.value = j;
    }
    static Json Write(const EventArgument& v) { return v.value; }
    static void Copy(EventArgument& d, const EventArgument& s, const CopyContext&) { d = s; }
};

// A method registered on a component of `target` (METHODS in its registration), called by name.
struct EventBinding {
    Ref<GameObject> target;
    std::string component; // registered type name
    std::string method;
    EventArgument argument; // for one-argument methods; null passes the event's own value
    static void Reflect(StructFields<EventBinding>& f) {
        f("target", &EventBinding::target);
        f("component", &EventBinding::component);
        f("method", &EventBinding::method);
        f("argument", &EventBinding::argument);
    }
};

// Calls every binding through the frame's guard; a binding that names nothing callable logs an error
// naming `owner`.
void InvokeBindings(const std::vector<EventBinding>& bindings, const Component& owner,
                    const Json& eventValue);

class Selectable : public Component {
public:
    bool interactable = true;
};

class Button : public Selectable {
public:
    std::vector<EventBinding> onClick;
    // Listeners added from code, called after the scene's bindings.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void Click(); // live and interactable only

private:
    std::vector<std::function<void()>> listeners_;
};

class Slider : public Selectable {
public:
    float value = 0;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    std::vector<EventBinding> onValueChanged; // one-argument methods with a null argument get the value
    // Clamped (and rounded for whole numbers); the bindings run when the value changes.
    void SetValue(float v);
};

struct PointerEvent {
    int pointerId = 0; // a finger id, or -1 for the mouse
    Vector2 position;  // pixels from the bottom-left
    Vector2 delta;     // since the previous event of this pointer
    Vector2 pressPosition;
};

// Components that take pointer events derive from this besides their component base. Down goes to the
// topmost element under the pointer (or its nearest ancestor that takes pointer events); drag and up go
// to the element that took the down.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
    virtual void OnDrag(const PointerEvent& event) { (void)event; }
    virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
};

// The selected element (controller navigation: "Submit" clicks a selected button) and test hooks.
class UiEvents {
public:
    static GameObject* selected();
    static void SetSelected(GameObject* element);
    // Pointer events as the input latch would deliver them, for tests and tools.
    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position);
    // The topmost element under a screen point, or null.
    static GameObject* ElementAt(Vector2 screenPoint);
};

} // namespace platform
