#pragma once

#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace platform {

// Complete generator state, for saving and replaying a sequence.
struct RandomState {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    uint32_t s3 = 0;

    bool operator==(const RandomState&) const = default;
};

// One process-wide pseudo-random generator (xoshiro128**). Sequences depend only on the seed: the generator
// and every conversion to float use integer arithmetic and correctly rounded IEEE operations only, so
// results are identical across platforms and compilers. Before any InitState the generator starts from a
// fixed seed. Not thread-safe.
class Random {
public:
    Random() = delete;

    static void InitState(uint32_t seed);
    static RandomState state();
    // An all-zero state would make the generator emit zeros forever; it is treated as InitState(0).
    static void setState(const RandomState& state);

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform between min and max, both ends included; min > max is fine.
    static float Range(float min, float max);
    // Uniform in [min, max), max excluded; returns min when max <= min.
    static int Range(int min, int max);

    // Uniform in the unit ball.
    static Vector3 insideUnitSphere();
    // Uniform in the unit disc.
    static Vector2 insideUnitCircle();
    // Uniform on the unit sphere's surface.
    static Vector3 onUnitSphere();
    // Uniformly distributed unit quaternion.
    static Quaternion rotation();
};

} // namespace platform
