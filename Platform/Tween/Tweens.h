#pragma once
// The value-tweening library: tweens of object properties (transforms here; the user
// interface's in Platform/UI/UITweens.h) and plain values, delayed calls and sequences,
// advanced once per frame by the frame loop.
//
// When a tween advances. A tween made in frame F (anywhere in it: a per-frame hook, a task,
// another tween's callback) does nothing in F; it first advances in the tween step of frame
// F+1, by that frame's step, and then in every frame's tween step. It completes in the first
// frame whose time is at least its delay plus its length past F's time: at 60 frames a
// second a 0.25 s tween made in frame F completes in frame F+15, a 1.5 s delayed call fires
// in F+90. Time is counted in whole nanoseconds of the game clock (or of the unscaled clock,
// for an unscaled tween), and durations given in float seconds are rounded to the nearest
// microsecond, so float rounding (0.3f is 0.30000001 s) never costs a frame. A tween takes
// its start values (the position it moves from, the alpha it fades from) when it starts:
// in its first advance past its delay. Chained steps (the next tween made in the completion
// of the one before) therefore follow each other to the frame, each starting as the one
// before it ends.
//
// Order within the tween step (step 7 of the frame):
//   - stand-alone tweens and sequences advance in the order they were made;
//   - a tween applies its value, then runs its update callback, then, when it has finished,
//     its completion callback; then tasks awaiting it are woken (they resume in the next
//     frame's task step) and it is released;
//   - a sequence visits its items as Sequence.h describes, then runs its own update and
//     completion callbacks;
//   - tweens made during the step first advance in the next frame; a tween killed during
//     the step (by a callback) does not advance again, even later in the same step.
// Killing anything from inside a callback is safe. Completing a tween from inside its own
// callbacks (or those of its sequence's items) only kills it.
//
// Targets and lifetime. A property tween moves one AnimatedProperty (Platform/Core/
// AnimatedProperty.h) of a target object: the module that owns the object describes how the
// property is read and written, so this library knows no widget. A transform tween targets
// the transform's object; a fade (UITweens.h) its CanvasGroup. When the target is destroyed,
// the tween is killed without completing, and so is the whole sequence holding it. Tweens
// are released when they complete or are killed; a handle (Tween.h) tells whether it lives.
//
// Storage. Tweens are compact records in one array kept in creation order and walked front
// to back every frame; handles go through a table of generations. Once the pools have grown
// to the number of tweens alive at a time, making, advancing and releasing a tween allocates
// nothing (callbacks up to 40 bytes of captures live in pooled boxes).

#include "Platform/Core/AnimatedProperty.h"
#include "Platform/Core/Math.h"
#include "Platform/Tween/Ease.h"
#include "Platform/Tween/Sequence.h"
#include "Platform/Tween/Tween.h"
#include "Platform/Tween/TweenStore.h"

class Object;
class Transform;

namespace tween_detail {
Tween MakeValue(float from, float to, float seconds, ValueCallback callback);
Tween MakeCall(float seconds, uint32_t box, bool unscaled);
}  // namespace tween_detail

// A namespace, not a class: the module that owns a kind of target adds its own tweens to it
// (Platform/UI/UITweens.h adds Fade and AnchorPos).
namespace Tweens {
// --- any property ---
// Moves target's property from its value at the start to end, straight (eased). The
// target must be the object the property describes (a CanvasGroup for its alpha).
Tween To(Object& target, const AnimatedProperty& property, Vector3 end, float seconds);

// --- transforms (the target is the transform's object) ---
// Moves the world position to worldPosition.
Tween Move(Transform& transform, Vector3 worldPosition, float seconds);
// Jumps the local position to localPosition in hops: each hop rises height above the
// straight line between start and end and comes back down (a parabola in the eased
// progress), the top of hop k at progress (k + 0.5) / hops.
Tween LocalJump(Transform& transform, Vector3 localPosition, float height, int hops, float seconds);
// Turns the local Euler angles (degrees) to localEulerDegrees.
Tween LocalRotate(Transform& transform, Vector3 localEulerDegrees, float seconds,
                  RotateMode mode = RotateMode::Shortest);
// Turns the world Euler angles (degrees) to eulerDegrees.
Tween Rotate(Transform& transform, Vector3 eulerDegrees, float seconds,
             RotateMode mode = RotateMode::Shortest);
// Scales the local scale to scale.
Tween Scale(Transform& transform, Vector3 scale, float seconds);
// Shakes the local scale about its start and brings it back there: first out by
// strength, then swinging back past the start (by elasticity 0..1 of the swing) and out
// again with ever smaller swings, vibrato swings a second (at least two parts: out and
// back), each part eased by the tween's curve. Ends exactly on the start scale.
Tween PunchScale(Transform& transform, Vector3 strength, float seconds, int vibrato = 10,
                 float elasticity = 1.0f);

// --- plain values ---
// Runs from `from` to `to`, handing every value to onValue(float), each advance (and
// the start value when a Restart loop of its sequence puts it back). A small trivially
// copyable onValue (capturing at most one pointer) is called straight from the tween's
// record; others are boxed once.
template <class F>
Tween Value(float from, float to, float seconds, F&& onValue) {
    return tween_detail::MakeValue(from, to, seconds,
                                   tween_detail::MakeValueCallback(std::forward<F>(onValue)));
}
// Calls callback once `seconds` of game time (or of unscaled time) have passed; the
// returned handle can cancel it.
template <class F>
Tween DelayedCall(float seconds, F&& callback, bool unscaled = false) {
    return tween_detail::MakeCall(seconds, tween_detail::MakeCallback(std::forward<F>(callback)),
                                  unscaled);
}

// --- sequences ---
// An empty sequence (Sequence.h); it plays from the next frame like any tween.
Sequence NewSequence();

// --- stopping ---
// Kills, without completing, every stand-alone tween whose target is target (tweens
// placed in sequences are left alone). Returns how many it killed.
int KillTweensOf(const Object& target);
int KillTweensOf(const Transform& transform);
// Kills every tween without completing (the end of a run).
void KillAll();

// Frame loop only: the tween step.
void Update();

// Tweens alive now (stand-alone ones, sequences and the tweens inside them).
int ActiveCount();
}  // namespace Tweens
