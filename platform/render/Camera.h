#pragma once
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

// Screen coordinates are pixels from the bottom-left; z of a screen point is the distance in front of
// the camera along its forward axis.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height
    float depth = 0;
    Color backgroundColor = Color(0, 0, 0, 1);

    // The first live camera on an object tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
};

struct Resolution {
    int width = 0, height = 0, refreshRate = 60;
};

// The screen: headless 1280 x 720 unless set; never 0.
class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetFullScreen(bool on);
    // Non-positive sizes are refused with a logged error.
    static void SetResolution(int width, int height, bool fullScreen);
    static Resolution currentResolution();
    static const std::vector<Resolution>& resolutions();
    // The frame rate the game asks for (0: as fast as allowed).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// Quality levels 0 (highest) to 2, and vertical sync.
class QualitySettings {
public:
    static constexpr int kLevels = 3;
    static int GetQualityLevel();
    static void SetQualityLevel(int level); // clamped to 0..2
    static int vSyncCount();
    static void SetVSyncCount(int count); // 0 or more
};

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool on);
};

} // namespace platform
