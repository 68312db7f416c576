#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class RectTransform;
}

namespace Zorvik {

enum class TouchFlags : int { Regular = 0, IgnoreOffset = 1, Dragging = 2, ButtonTouch = 3, Selection = 4 };

// One finger's record; positions in screen pixels.
struct TouchInputState {
    int phase = 0; // began 0, moved 1, stationary 2, ended 3, cancelled 4
    TouchFlags flags = TouchFlags::Regular;
    Vector2 prevPos;
    Vector2 position;
    Vector2 offset;
    Vector2 accumulatedOffset;
};

// Parallel records indexed by finger id, for ids below `capacity`.
struct TouchInputSet {
    int capacity = 0;
    std::vector<bool> active;
    std::vector<bool> ignored;
    std::vector<TouchInputState> states;

    TouchInputSet() = default;
    explicit TouchInputSet(int size);
    bool Holds(int fingerId) const { return fingerId >= 0 && fingerId < capacity; }
};

// The aim pad on a touch-area rectangle: drags aim and a lift shoots, written to the platform's separate
// aim store, which no reader consults; a scene may carry it without effect on play.
class AimInput : public Behaviour {
public:
    Ref<platform::RectTransform> ignoredRegion;
    std::string axisXName = "RA_Horizontal";
    std::string axisYName = "RA_Vertical";
    std::string axisShootName = "Trigger";
    int maxTouches = 3;
    float _normalizeFactor = 0;
    TouchInputSet _inputSet;
    bool _clearAiming = false;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Poll();
    void WriteAiming(const TouchInputState& state) const;
};

} // namespace Zorvik
