/*
 * Polls the first touch each update to show, place and hide an on-screen stick, converting screen
 * pixels into reference units on the way.
 */
#include "mobile/followTouchPos.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

PLATFORM_REGISTER(followTouchPos, platform::Behaviour, FIELDS(JoystickBase, Stick, refX, refY))

using platform::Input;
using platform::Screen;
using platform::TouchPhase;

void followTouchPos::OnStart() {
    Show(false);
}

void followTouchPos::OnUpdate() {
    if (Input::touchCount() < 1) return;
    const platform::Touch first = Input::GetTouch(0);
    const int width = Screen::width();
    const int height = Screen::height();
    if (first.phase == TouchPhase::Began && first.position.x < static_cast<float>(width / 2)) {
        Show(true);
        auto& rect = gameObject().Need<platform::RectTransform>();
        const Vector2 size = rect.size();
        const Vector3 scale = transform().localScale();
        // A screen size of 0 reads as 0 rather than dividing by it.
        const float x = width > 0 ? first.position.x * refX / static_cast<float>(width) : 0.f;
        const float y = height > 0 ? first.position.y * refY / static_cast<float>(height) : 0.f;
        // Subtracting half the scaled size puts the centre, not the corner, at the converted
        // point. A touch at x 480 on a 1920-wide screen with refX 800 converts to 200; a width of
        // 100 at scale 1 then gives 150.
        rect.anchoredPosition = Vector2(x - size.x * scale.x * 0.5f, y - size.y * scale.y * 0.5f);
    }
    // Applies whichever half the touch began on; hiding a stick that is already hidden does no
    // harm.
    if (first.phase == TouchPhase::Ended) Show(false);
}

void followTouchPos::Show(bool shown) {
    JoystickBase->SetActive(shown);
    Stick->SetActive(shown);
}
