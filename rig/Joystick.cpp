/*
 * Turns raw touches into a direction of length at most 1. At start the picture's rectangle is
 * fixed in pixels, and each update then latches a finger, reads its offset, applies the dead zone
 * and moves the knob. The sticks share one static list, rebuilt by the first stick to update after
 * it is marked stale, through which a stick that takes a finger makes the others let go of it. A
 * stick without a screen texture does nothing in its updates.
 */
#include "rig/Joystick.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/ScreenTexture.h"

PLATFORM_REGISTER(TwinStick::Joystick, platform::Behaviour,
                  FIELDS(touchPad, touchZone, deadZone, normalize, position, tapCount, lastFingerId,
                         tapTimeWindow, fingerDownPos, gui, defaultRect, guiBoundary, guiTouchOffset,
                         guiCenter),
                  METHODS(Disable, ResetJoystick))

namespace TwinStick {

std::vector<Ref<Joystick>> Joystick::joysticks;
bool Joystick::enumeratedJoysticks = false;
float Joystick::tapTimeDelta = 0.3f;

namespace {
// Divides by a size that a scene may set to 0; such a stick reads 0 on that axis.
float Over(float value, float size) {
    return size != 0 ? value / size : 0.f;
}
} // namespace

void Joystick::OnCreated() {
    // A stick that arrives (a new scene, a copy) makes the shared list stale.
    enumeratedJoysticks = false;
}

void Joystick::OnRemoved() {
    enumeratedJoysticks = false;
}

void Joystick::OnStart() {
    gui = gameObject().GetComponent<platform::ScreenTexture>();
    if (!gui) {
        Debug::Error("TwinStick::Joystick needs a screen texture on its object", &gameObject());
        return;
    }
    // The transform's x and y are fractions of the screen: 0.1 on a screen 1000 wide adds 100
    // pixels. They are then zeroed because the rectangle now holds that offset.
    const Vector3 p = transform().position();
    defaultRect = gui->pixelRect;
    defaultRect.x += p.x * static_cast<float>(platform::Screen::width());
    defaultRect.y += p.y * static_cast<float>(platform::Screen::height());
    transform().SetPosition(Vector3(0, 0, p.z));

    if (touchPad) {
        // Without a texture the zone set on the component stays in use.
        if (!gui->texture.empty()) touchZone = defaultRect;
    } else {
        // A 100 by 80 rectangle at (20, 20) gives an offset of (50, 40) and a center of (70, 60).
        // The boundary's x then runs from -30 to 70, the same range the knob's corner covers for
        // positions -1 to 1.
        guiTouchOffset = Vector2(defaultRect.width * 0.5f, defaultRect.height * 0.5f);
        guiCenter =
            Vector2(defaultRect.x + defaultRect.width * 0.5f, defaultRect.y + defaultRect.height * 0.5f);
        guiBoundary.min =
            Vector2(defaultRect.x - defaultRect.width * 0.5f, defaultRect.y - defaultRect.height * 0.5f);
        guiBoundary.max =
            Vector2(defaultRect.x + defaultRect.width * 0.5f, defaultRect.y + defaultRect.height * 0.5f);
    }
}

void Joystick::Disable() {
    gameObject().SetActive(false);
    enumeratedJoysticks = false;
}

void Joystick::ResetJoystick() {
    // Needs gui to be set. The tap count and its window are left alone, so lifting the finger does
    // not break a double tap.
    platform::ScreenTexture& g = *gui;
    g.pixelRect = defaultRect;
    lastFingerId = -1;
    position = Vector2::zero();
    fingerDownPos = Vector2::zero();
    if (touchPad) g.color.a = 0.025f;
}

void Joystick::LatchedFinger(int fingerId) {
    // Another stick has taken this finger; one finger must not drive two sticks.
    if (lastFingerId == fingerId) ResetJoystick();
}

void Joystick::OnUpdate() {
    if (!gui) return;
    if (!enumeratedJoysticks) {
        joysticks.clear();
        // Disabled sticks are left out, so they are not told about latched fingers.
        for (Joystick* j : platform::FindObjectsOfType<Joystick>())
            if (j->enabled()) joysticks.emplace_back(j);
        enumeratedJoysticks = true;
    }

    if (tapTimeWindow > 0)
        tapTimeWindow -= Time::deltaTime();
    else
        tapCount = 0;

    // A copy: what the stick tells other sticks must not change the touches it is walking.
    const std::vector<platform::Touch> touches = platform::Input::touches();
    if (touches.empty()) {
        // Also releases a finger whose touch vanished without an Ended or Cancelled phase.
        ResetJoystick();
    } else {
        for (const platform::Touch& touch : touches) {
            platform::ScreenTexture& g = *gui;
            const bool hit = touchPad ? touchZone.Contains(touch.position) : g.HitTest(touch.position);
            // The phase is not checked, so a finger that slides onto the stick latches too, and a
            // second finger takes over from the first.
            if (hit && touch.fingerId != lastFingerId) {
                if (touchPad) {
                    g.color.a = 0.15f;
                    fingerDownPos = touch.position;
                }
                lastFingerId = touch.fingerId;
                // The window opens at the first tap and is not extended: with 0.3 s, a tap 0.2 s
                // later counts as the second, while one after 0.4 s starts again at 1.
                if (tapTimeWindow > 0) {
                    tapCount += 1;
                } else {
                    tapCount = 1;
                    tapTimeWindow = tapTimeDelta;
                }
                const std::vector<Ref<Joystick>> others = joysticks;
                for (const Ref<Joystick>& other : others) {
                    Joystick* j = other.get();
                    if (j && j != this) j->LatchedFinger(touch.fingerId);
                }
            }
            if (touch.fingerId == lastFingerId) {
                if (touch.tapCount > tapCount) tapCount = touch.tapCount;
                if (touchPad) {
                    // Half the zone's size is full deflection: in a zone 200 wide, moving 50 right
                    // gives 0.5 and moving 150 is clamped to 1.
                    position = Vector2(
                        Mathf::Clamp(Over(touch.position.x - fingerDownPos.x, touchZone.width * 0.5f), -1.f,
                                     1.f),
                        Mathf::Clamp(Over(touch.position.y - fingerDownPos.y, touchZone.height * 0.5f), -1.f,
                                     1.f));
                } else {
                    position = Vector2(Over(touch.position.x - guiCenter.x, guiTouchOffset.x),
                                       Over(touch.position.y - guiCenter.y, guiTouchOffset.y));
                }
                if (touch.phase == platform::TouchPhase::Ended ||
                    touch.phase == platform::TouchPhase::Cancelled)
                    ResetJoystick();
            }
        }
    }

    const float length = position.magnitude();
    // The zero test keeps the divisions below valid when the dead zone is 0.
    if (length < deadZone || length == 0) {
        position = Vector2::zero();
    } else if (length > 1) {
        position = position / length;
    } else if (normalize) {
        // Rescales so that output grows from 0 at the dead zone's edge instead of jumping: with a
        // dead zone of 0.2, length 0.6 becomes 0.5.
        position = position / length * Mathf::InverseLerp(deadZone, 1, length);
    }

    if (!touchPad) {
        platform::ScreenTexture& g = *gui;
        // The rectangle is placed by its corner, hence the minus 1: position 0 puts it back at
        // defaultRect.
        g.pixelRect.x = (position.x - 1) * guiTouchOffset.x + guiCenter.x;
        g.pixelRect.y = (position.y - 1) * guiTouchOffset.y + guiCenter.y;
    }
}

} // namespace TwinStick
