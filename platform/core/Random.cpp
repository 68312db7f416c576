#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

namespace {

constexpr uint32_t kDefaultSeed = 0x5eed1234u;

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Spreads a 32-bit seed over the whole 128-bit state so that nearby seeds give unrelated sequences.
RandomState Seeded(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    RandomState s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                  static_cast<uint32_t>(b >> 32)};
    if (s == RandomState{}) {
        s.s0 = 1;
    }
    return s;
}

RandomState& Generator() {
    static RandomState state = Seeded(kDefaultSeed);
    return state;
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t NextBits() {
    RandomState& s = Generator();
    const uint32_t result = Rotl(s.s1 * 5u, 7) * 9u;
    const uint32_t t = s.s1 << 9;
    s.s2 ^= s.s0;
    s.s3 ^= s.s1;
    s.s1 ^= s.s2;
    s.s0 ^= s.s3;
    s.s2 ^= t;
    s.s3 = Rotl(s.s3, 11);
    return result;
}

// Uniform in [-1, 1]. Callers draw several inside braces, which fixes the evaluation order (argument
// lists in parentheses do not, and the sequence would then depend on the compiler).
float SignedUnit() {
    return Random::value() * 2.0f - 1.0f;
}

} // namespace

void Random::InitState(uint32_t seed) {
    Generator() = Seeded(seed);
}

RandomState Random::state() {
    return Generator();
}

void Random::setState(const RandomState& state) {
    if (state == RandomState{}) {
        InitState(0);
        return;
    }
    Generator() = state;
}

float Random::value() {
    // 24 bits fill a float mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const float v = value();
    // This form hits min and max exactly at v = 0 and 1 and cannot overflow for wide ranges; the clamp
    // absorbs rounding in between.
    const float r = min * (1.0f - v) + max * v;
    return Mathf::Clamp(r, Mathf::Min(min, max), Mathf::Max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Rejecting the lowest (2^32 mod span) values removes the modulo bias.
    const uint32_t threshold = (0u - span) % span;
    uint32_t r = NextBits();
    while (r < threshold) {
        r = NextBits();
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the cube keeps the distribution uniform and needs no transcendental functions, whose
    // results may differ between C libraries.
    for (;;) {
        const Vector3 v{SignedUnit(), SignedUnit(), SignedUnit()};
        if (v.sqrMagnitude() <= 1.0f) {
            return v;
        }
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 v{SignedUnit(), SignedUnit()};
        if (v.sqrMagnitude() <= 1.0f) {
            return v;
        }
    }
}

Vector3 Random::onUnitSphere() {
    // Points near the centre are rejected too: their direction is poorly resolved.
    for (;;) {
        const Vector3 v{SignedUnit(), SignedUnit(), SignedUnit()};
        const float sqrMag = v.sqrMagnitude();
        if (sqrMag <= 1.0f && sqrMag > 1e-4f) {
            return v / std::sqrt(sqrMag);
        }
    }
}

Quaternion Random::rotation() {
    // A uniform direction in 4D is a uniformly distributed rotation.
    for (;;) {
        const Quaternion q{SignedUnit(), SignedUnit(), SignedUnit(), SignedUnit()};
        const float sqrMag = Quaternion::Dot(q, q);
        if (sqrMag <= 1.0f && sqrMag > 1e-4f) {
            const float inv = 1.0f / std::sqrt(sqrMag);
            return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
        }
    }
}

} // namespace platform
