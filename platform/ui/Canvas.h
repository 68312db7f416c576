#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera;

class Canvas : public Component {
public:
    int renderMode = 0; // 0 screen overlay, 1 screen with camera, 2 world
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
};

} // namespace platform
