/*
 * Provides rounding, angle wrapping, smoothing and 2D gradient noise for floats. Float-to-int
 * conversions go through one saturating helper, and the angle functions build on Repeat by way of
 * DeltaAngle. PerlinNoise uses a process-wide replacement function when one is set and the
 * built-in noise otherwise. SmoothDamp keeps its state in the caller's velocity variable, which
 * must be passed back on each step.
 */
#include "platform/core/Mathf.h"

#include <cstdint>
#include <utility>

namespace platform {

namespace {

// Casting an out-of-range double to int is undefined, so both ends are clamped first. NaN needs
// its own test because it fails both comparisons.
int SaturatingToInt(double d) {
    if (std::isnan(d)) {
        return 0;
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(d);
}

std::function<float(float, float)>& NoiseOverride() {
    static std::function<float(float, float)> noise;
    return noise;
}

// Integer hash of a lattice corner; integer-only so the noise is identical on every platform.
uint32_t HashCorner(int32_t ix, int32_t iy) {
    // Going through uint32_t makes negative coordinates and overflowing products wrap in a defined
    // way.
    uint32_t h = static_cast<uint32_t>(ix) * 0x8da6b343u ^ static_cast<uint32_t>(iy) * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Dot product of the corner's unit gradient (one of eight compass directions) with the offset (dx, dy).
float CornerContribution(int32_t ix, int32_t iy, float dx, float dy) {
    constexpr float kDiag = 0.70710678f;
    constexpr float kGradients[8][2] = {{1.0f, 0.0f},  {kDiag, kDiag},   {0.0f, 1.0f},  {-kDiag, kDiag},
                                        {-1.0f, 0.0f}, {-kDiag, -kDiag}, {0.0f, -1.0f}, {kDiag, -kDiag}};
    // The low three bits of the hash pick one of the eight gradients.
    const float* g = kGradients[HashCorner(ix, iy) & 7u];
    return g[0] * dx + g[1] * dy;
}

// The slope is zero at 0 and 1, so neighbouring cells join smoothly; 0.5 maps to 0.125 * (0.5 *
// -12 + 10) = 0.5.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float BuiltInNoise(float x, float y) {
    // Floor, unlike truncation, keeps the offset non-negative: x = -0.25 gives cell -1 and dx
    // 0.75. At whole coordinates the offset and both fades are 0, so the result is 0.5.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int32_t ix = SaturatingToInt(fx);
    const int32_t iy = SaturatingToInt(fy);
    const float dx = x - fx;
    const float dy = y - fy;

    const float n00 = CornerContribution(ix, iy, dx, dy);
    const float n10 = CornerContribution(ix + 1, iy, dx - 1.0f, dy);
    const float n01 = CornerContribution(ix, iy + 1, dx, dy - 1.0f);
    const float n11 = CornerContribution(ix + 1, iy + 1, dx - 1.0f, dy - 1.0f);

    const float u = Fade(dx);
    const float v = Fade(dy);
    const float nx0 = n00 + (n10 - n00) * u;
    const float nx1 = n01 + (n11 - n01) * u;
    const float n = nx0 + (nx1 - nx0) * v;
    // With unit gradients |n| <= sqrt(2)/2, so this maps the noise onto [0,1].
    return 0.5f + n * 0.70710678f;
}

} // namespace

float Mathf::Round(float f) {
    // Double arithmetic makes the fractional part exact for every float.
    const double d = f;
    // From 2^23 upwards a float has no fractional bits. The negated test also catches NaN.
    if (!(std::fabs(d) < 8388608.0)) {
        return f; // Already integral (or NaN/inf).
    }
    const double floor = std::floor(d);
    const double frac = d - floor;
    double result = floor;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is
    // odd, so it gives -2.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        result = floor + 1.0;
    }
    // Keep the sign for results that are zero, e.g. -0.4 -> -0.
    return static_cast<float>(std::copysign(result, d));
}

int Mathf::FloorToInt(float f) {
    return SaturatingToInt(std::floor(static_cast<double>(f)));
}

int Mathf::CeilToInt(float f) {
    return SaturatingToInt(std::ceil(static_cast<double>(f)));
}

int Mathf::RoundToInt(float f) {
    return SaturatingToInt(Round(f));
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) {
        return 0.0f;
    }
    // Floor makes negative input wrap upwards: -30 with length 360 gives -30 + 360 = 330.
    const float r = t - std::floor(t / length) * length;
    // Rounding in t / length can land a hair outside [0, length); the wrapped equivalent is then 0.
    if (length > 0.0f && (r < 0.0f || r >= length)) {
        return 0.0f;
    }
    return r;
}

float Mathf::PingPong(float t, float length) {
    const float r = Repeat(t, length * 2.0f);
    // Folds a double-length cycle in half: t = 5 with length 3 repeats to 5 within 6, then 3 - |5
    // - 3| = 1.
    return length - Abs(r - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
    // -20. Exactly half a turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target once it is within reach prevents overshoot. A negative maxDelta never gets
    // here and moves the value away.
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Aiming at current + delta takes the short way round: 350 towards 10 by 5 heads for 370 and
    // gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A zero, negative or NaN time step leaves both value and velocity untouched.
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // The lower limit keeps the division below finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap caps the speed; the spring then chases a nearer target, while
    // originalTarget is kept for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // The polynomial approximation of exp can carry the value past the target; stop there instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance is relative, about 0.001 at 1000. For two zeros that term is 0 and the strict
    // comparison would fail, so the Epsilon term sets a minimum.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::PerlinNoise(float x, float y) {
    const auto& noise = NoiseOverride();
    return noise ? noise(x, y) : BuiltInNoise(x, y);
}

void Mathf::SetPerlinNoiseOverride(std::function<float(float, float)> noise) {
    // Passing an empty function restores the built-in noise.
    NoiseOverride() = std::move(noise);
}

} // namespace platform
