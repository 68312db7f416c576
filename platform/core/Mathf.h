#pragma once

#include <cmath>
#include <functional>
#include <limits>

namespace platform {

// Scalar maths helpers. Everything is float; angles are in radians for the trigonometric wrappers and in
// degrees for the *Angle helpers.
struct Mathf {
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive (denormal) float; the absolute floor used by Approximately.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Rounds halves to the nearest even integer, independent of the FPU rounding mode.
    static float Round(float f);

    // Float-to-int conversions saturate at the int range and map NaN to 0 rather than invoking UB.
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // 1 for zero as well, so a sign can always be used as a multiplier.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0,1]; 0 for an empty range.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // t wrapped into [0, length); length 0 gives 0.
    static float Repeat(float t, float length);
    // Triangle wave: 0 -> length -> 0 with period 2 * length.
    static float PingPong(float t, float length);
    // Shortest signed difference from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Interpolates degrees along the shortest way round; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Hermite interpolation with zero slope at both ends; t is clamped.
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target. Never overshoots; a non-positive deltaTime returns current
    // and leaves the velocity untouched.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // Relative comparison with an absolute floor so that values near zero still compare sensibly.
    static bool Approximately(float a, float b);

    // Deterministic 2D gradient noise in about [0,1], exactly 0.5 on integer lattice points.
    static float PerlinNoise(float x, float y);
    // Replaces PerlinNoise (for tests that need known terrain); an empty function restores the built-in.
    // Not thread-safe: set it before anything samples noise.
    static void SetPerlinNoiseOverride(std::function<float(float, float)> noise);
};

} // namespace platform
