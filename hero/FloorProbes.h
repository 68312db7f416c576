#pragma once
#include <vector>

#include "platform/Prelude.h"

// The floor probes that walking characters (the hero and the controlled dog) test the ground with.
class FloorProbes {
public:
    // The repair for a character without scene probes: "FloorChecks" under it with one child "Check1",
    // both at its position, and a logged warning.
    static Transform& MakeDefault(GameObject& character);

    // One ray per probe, in order, straight down over half the height of the character's collider plus
    // 0.05. Triggers are passed over; the first solid hit grounds the character and sets `slope`, and
    // ground steeper than `slopeLimit` (unless it is "Pushable") also pushes the body down by
    // `slideAmount`. No hit leaves `slope` as it was.
    static bool IsGrounded(GameObject& character, const std::vector<Ref<Transform>>& probes, float slopeLimit,
                           float slideAmount, float& slope);
};
