#include "platform/ui/RectTransform.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
RectTransform* ParentRect(const Component& c) {
    Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}
Vector2 Mul(Vector2 a, Vector2 b) {
    return Vector2(a.x * b.x, a.y * b.y);
}
} // namespace

Vector2 RectTransform::size() const {
    Vector2 parent;
    if (RectTransform* p = ParentRect(*this))
        parent = p->size();
    else if (!EventCamera())
        parent = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return Mul(anchorMax - anchorMin, parent) + sizeDelta;
}

Rect RectTransform::LocalRect() const {
    Vector2 s = size();
    return Rect(-s.x * pivot.x, -s.y * pivot.y, s.x, s.y);
}

Rect RectTransform::ScreenRect() const {
    Rect parent = ParentRect(*this)
                      ? ParentRect(*this)->ScreenRect()
                      : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Vector2 pmin(parent.x, parent.y), psize(parent.width, parent.height);
    Vector2 anchorPoint = pmin + Mul(anchorMin + Mul(anchorMax - anchorMin, pivot), psize);
    // On a screen-overlay canvas the object's own local position moves the rectangle too, in pixels, so
    // that a page moved by its position (out of sight, say) is drawn and hit where it went. Through a
    // camera the position is a place in the world instead.
    const Vector3 moved = EventCamera() ? Vector3() : transform().localPosition();
    Vector2 pivotPoint = anchorPoint + anchoredPosition + Vector2(moved.x, moved.y);
    Vector3 scale = transform().localScale();
    Vector2 s = Mul(Mul(anchorMax - anchorMin, psize) + sizeDelta, Vector2(scale.x, scale.y));
    return Rect(pivotPoint.x - s.x * pivot.x, pivotPoint.y - s.y * pivot.y, s.x, s.y);
}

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
        Vector2 pivotPoint(r.x + r.width * pivot.x, r.y + r.height * pivot.y);
        Vector2 d = screenPoint - pivotPoint;
        local = Vector2(scale.x != 0 ? d.x / scale.x : 0, scale.y != 0 ? d.y / scale.y : 0);
        return true;
    }
    Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    Plane plane(transform().forward(), transform().position());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false; // parallel, or the plane is behind the camera
    Vector3 p = transform().InverseTransformPoint(ray.GetPoint(enter));
    local = Vector2(p.x, p.y);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, Camera* camera) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, camera, local) && LocalRect().Contains(local);
}

bool RectTransform::PlaceAtScreenPoint(Vector2 screenPoint, Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    const Vector3 scale = transform().localScale();
    anchoredPosition = anchoredPosition + Vector2(local.x * scale.x, local.y * scale.y);
    // Through a camera the rectangle sits where its transform is: put the transform on the point too.
    if (camera) transform().SetPosition(transform().TransformPoint(Vector3(local.x, local.y, 0)));
    return true;
}

} // namespace platform

PLATFORM_REGISTER(platform::RectTransform, platform::Component,
                  FIELDS(anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax), ORDER(-1000))
