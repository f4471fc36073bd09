/*
 * Creates tweens for game code and advances them once a frame. Creation calls make a record, fill
 * in its fields and return a handle; start values are not read here but when the tween first
 * plays. Update gives each stand-alone record its new time, through a short path for plain value
 * tweens and through AdvanceStandalone for the rest. Killing only flags records, and the Pack call
 * that ends Update clears them out.
 */
#include "Platform/Tween/Tweens.h"

#include <cassert>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/TransformProperties.h"
#include "Platform/Tween/TweenRecords.h"

using namespace tween_detail;

namespace {
// Keeps the property's address, so the property must outlive the tween. Returns kNone when the
// target is already destroyed.
uint32_t NewPropertyTween(Motion motion, Object& target, const AnimatedProperty& property,
                          float seconds, Vector3 end) {
    const uint32_t id = NewRecord(Kind::Property, SecondsToNs(seconds), &target);
    if (id != kNone) {
        Cold& c = ColdOf(id);
        c.property = &property;
        c.motion = motion;
        c.end = end;
    }
    return id;
}

// A transform tween targets the transform's object.
uint32_t NewTransformTween(Motion motion, const AnimatedProperty& property, Transform& transform,
                           float seconds, Vector3 end) {
    return NewPropertyTween(motion, *transform.gameObject(), property, seconds, end);
}

Motion TurnOf(RotateMode mode) {
    return mode == RotateMode::Beyond360 ? Motion::TurnBeyond360 : Motion::Turn;
}

Tween HandleOrEmpty(uint32_t id) {
    return id == kNone ? Tween{} : HandleOf(id);
}

// Clears the flag on leaving the scope, however that happens; while it is set, Pack does nothing.
struct StepScope {
    StepScope() { SetInStep(true); }
    ~StepScope() { SetInStep(false); }
};
}  // namespace

Tween Tweens::Move(Transform& transform, Vector3 worldPosition, float seconds) {
    return HandleOrEmpty(NewTransformTween(Motion::Straight, TransformProperties::Position,
                                           transform, seconds, worldPosition));
}

Tween Tweens::LocalJump(Transform& transform, Vector3 localPosition, float height, int hops,
                        float seconds) {
    const uint32_t id = NewTransformTween(Motion::Jump, TransformProperties::LocalPosition,
                                          transform, seconds, localPosition);
    if (id != kNone) {
        ColdOf(id).param = height;
        ColdOf(id).count = hops < 1 ? 1 : hops;
    }
    return HandleOrEmpty(id);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 localEulerDegrees, float seconds,
                          RotateMode mode) {
    return HandleOrEmpty(NewTransformTween(TurnOf(mode), TransformProperties::LocalEulerAngles,
                                           transform, seconds, localEulerDegrees));
}

Tween Tweens::Rotate(Transform& transform, Vector3 eulerDegrees, float seconds, RotateMode mode) {
    return HandleOrEmpty(NewTransformTween(TurnOf(mode), TransformProperties::EulerAngles,
                                           transform, seconds, eulerDegrees));
}

Tween Tweens::Scale(Transform& transform, Vector3 scale, float seconds) {
    return HandleOrEmpty(NewTransformTween(Motion::Straight, TransformProperties::LocalScale,
                                           transform, seconds, scale));
}

Tween Tweens::PunchScale(Transform& transform, Vector3 strength, float seconds, int vibrato,
                         float elasticity) {
    // For a punch, the end vector holds the strength, not a destination. vibrato is stored
    // unchecked, as PunchOffset limits it and the elasticity on use.
    const uint32_t id = NewTransformTween(Motion::Punch, TransformProperties::LocalScale, transform,
                                          seconds, strength);
    if (id != kNone) {
        ColdOf(id).count = vibrato;
        ColdOf(id).param = elasticity;
    }
    return HandleOrEmpty(id);
}

Tween Tweens::To(Object& target, const AnimatedProperty& property, Vector3 end, float seconds) {
    return HandleOrEmpty(NewPropertyTween(Motion::Straight, target, property, seconds, end));
}

namespace tween_detail {
// Without a target NewRecord cannot refuse, so the id needs no check.
Tween MakeValue(float from, float to, float seconds, ValueCallback callback) {
    const uint32_t id = NewRecord(Kind::Value, SecondsToNs(seconds), nullptr);
    Hot& h = HotOf(id);
    h.from = from;
    h.to = to;
    h.sink = callback.sink;
    h.sinkContext = callback.context;
    // Remembered only so that the box is given back when the record is released; it is kNone when
    // the callable was small enough to live in context.
    ColdOf(id).valueBox = callback.box;
    return HandleOf(id);
}

// A delayed call is an empty tween whose duration is the wait and whose onComplete is the
// callable.
Tween MakeCall(float seconds, uint32_t box, bool unscaled) {
    const uint32_t id = NewRecord(Kind::Call, SecondsToNs(seconds), nullptr);
    ColdOf(id).onComplete = box;
    if (unscaled) HotOf(id).flags |= kUnscaled;
    return HandleOf(id);
}
}  // namespace tween_detail

Sequence Tweens::NewSequence() {
    const uint32_t id = NewRecord(Kind::Sequence, 0, nullptr);
    Sequence s;
    s.index = id;
    s.generation = HandleOf(id).generation;
    return s;
}

// Kills the stand-alone tweens of one target and returns how many. Owned records are neither
// killed nor counted, unlike when the object is destroyed, which ends the whole motion around
// them.
int Tweens::KillTweensOf(const Object& target) {
    TweenState& ts = TS();
    int killed = 0;
    for (size_t i = 0; i < ts.hot.size(); ++i) {
        const Hot& h = ts.hot[i];
        if ((h.flags & (kDead | kOwned)) || ts.cold[h.id].target != &target) continue;
        MarkDead(h.id);
        ++killed;
    }
    return killed;
}

int Tweens::KillTweensOf(const Transform& transform) {
    return KillTweensOf(*transform.gameObject());
}

void Tweens::KillAll() {
    TweenState& ts = TS();
    // The size is read each round, so records made by waiters woken during the loop are killed
    // too.
    for (size_t i = 0; i < ts.hot.size(); ++i)
        if (!(ts.hot[i].flags & kDead)) MarkDead(ts.hot[i].id);
    ResetAfterKillAll();
}

void Tweens::Update() {
    assert(!InStep() && "Tweens::Update is the frame loop's tween step and does not nest");
    {
        StepScope step;
        const int64_t scaled = Time::DeltaTimeNs();
        const int64_t unscaled = Time::UnscaledDeltaTimeNs();
        // Records made in this frame sit at the end and wait for the next one.
        const size_t n = AdvanceableCount(Time::frameCount());
        // The flags that decide on the short path. A record qualifies when, of these, exactly
        // kStarted and kValue are set; kUnscaled is left out because the time above already
        // accounts for it.
        constexpr uint8_t kFastMask = kDead | kOwned | kStarted | kHasUpdate | kValue;
        std::vector<Hot>& hot = TS().hot;  // its storage may move: a callback may make tweens
        for (size_t i = 0; i < n; ++i) {
            // Valid only until a sink or AdvanceStandalone is called, as either may move hot.
            // Whatever is needed is read or stored before that.
            Hot& h = hot[i];
            const uint8_t flags = h.flags;
            const int64_t timeNs = h.timeNs + ((flags & kUnscaled) ? unscaled : scaled);
            const int64_t leftNs = h.cycleEndNs - timeNs;
            // A stand-alone value tween inside one loop needs nothing but its hot record.
            // (Once it has started, its time is past the start of its loop.)
            if ((flags & kFastMask) == (kStarted | kValue) && leftNs > 0) {
                h.timeNs = timeNs;
                // Progress counted back from the loop's end, using the values EvaluateTween
                // prepared. Once no time is left, the full path runs instead and sets up the next
                // loop or finishes.
                const float e = h.ease(h.tBase - static_cast<float>(leftNs) * h.perNs);
                // Needs no CallbackScope, since the step flag already holds Pack off.
                h.sink(h.sinkContext, h.from * (1.0f - e) + h.to * e);
                continue;
            }
            // Owned records get their time from their sequence; advancing them here as well would
            // move them twice.
            if (flags & (kDead | kOwned)) continue;
            AdvanceStandalone(h.id, timeNs);
        }
    }
    // Placed after the inner block, because inside the step scope it would return without doing
    // anything.
    Pack();
}

int Tweens::ActiveCount() {
    return LiveCount();
}
