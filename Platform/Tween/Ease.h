#pragma once
// Easing curves: plain functions from progress t in [0, 1] to eased progress.
//
// Each curve is chosen once, when a tween is built (tween.SetEase(Ease::Linear)); the tween
// step calls it through a function pointer and never switches on a name. Every curve starts
// at exactly 0 and ends at exactly 1, so a finished tween lands exactly on its end value.
// The names and formulas are Penner's. A tween that chooses none uses Ease::OutQuad.

// The shape of an easing curve.
using EaseFunction = float (*)(float t);

namespace Ease {
float Linear(float t);
float InQuad(float t);
// The default curve of every tween.
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
// The back curves overshoot: below 0 near the start (In) or above 1 near the end (Out).
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
}  // namespace Ease
