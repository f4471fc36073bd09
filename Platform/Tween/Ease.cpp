#include "Platform/Tween/Ease.h"

// The back curves are worked in double and rounded once, so that their constants, which do
// not cancel exactly, still give exactly 0 and 1 at the ends.

namespace {
constexpr double kBack = 1.70158;             // Penner's overshoot
constexpr double kBackInOut = kBack * 1.525;  // the in-out curve overshoots a little more
}  // namespace

namespace Ease {

float Linear(float t) {
    return t;
}

float InQuad(float t) {
    return t * t;
}

float OutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

float InOutQuad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u / 2.0f;
}

float InCubic(float t) {
    return t * t * t;
}

float OutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float InOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}

float InBack(float t) {
    double x = t;
    return static_cast<float>((kBack + 1.0) * x * x * x - kBack * x * x);
}

float OutBack(float t) {
    return 1.0f - InBack(1.0f - t);
}

float InOutBack(float t) {
    double x = t;
    if (x < 0.5) {
        double u = 2.0 * x;
        return static_cast<float>(u * u * ((kBackInOut + 1.0) * u - kBackInOut) / 2.0);
    }
    double u = 2.0 * x - 2.0;
    return static_cast<float>((u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0) / 2.0);
}

}  // namespace Ease
