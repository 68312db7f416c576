#pragma once
#include "platform/runtime/EngineModule.h"

namespace platform {

// Per-engine display state, behind Screen, QualitySettings and Cursor.
class RenderModule : public EngineModule {
public:
    explicit RenderModule(Engine&) {}
    int width = 1280, height = 720;
    bool fullScreen = false;
    int targetFrameRate = 0;
    int quality = 0;
    int vSync = 1;
    bool cursorVisible = true;

    static RenderModule& Current(); // of the current engine
};

} // namespace platform
