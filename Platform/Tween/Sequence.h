#pragma once
// A handle to a sequence: tweens and callbacks placed on one timeline that plays as a whole.
//
// Placing. The sequence keeps its length (one loop) and the start of the tween placed last:
//   Append(t)             t starts at the current end; the end moves past t;
//   Join(t)               t starts together with the tween placed last by Append, Join or
//                         Insert (at 0 if there is none); the end grows if t ends later;
//   Insert(s, t)          t starts at s seconds;
//   AppendInterval(d)     the end moves d later;
//   PrependInterval(d)    everything placed so far moves d later, callbacks too, and the
//                         length grows by d: a start delay that belongs to each loop;
//   AppendCallback(f)     f fires at the current end;
//   PrependCallback(f)    f fires at 0, before anything else placed at 0;
//   InsertCallback(s, f)  f fires at s seconds.
// A placed tween takes its whole length with it: its own delay and all its loops (an endless
// one plays once, with an error line). Place only tweens that have not advanced yet (made in
// this frame) and are in no other sequence; a sequence takes items until it first advances,
// and a sequence is filled before it is placed in another. Misplacing logs an error line and
// changes nothing.
//
// Playing. Tweens in a sequence are driven by it: each takes its start values when the
// sequence reaches it, and keeps them on every later loop. In one advance the items are
// visited in order of start time (ties in the order they were placed); a tween that
// finishes fires its completion each time it finishes, in every loop; a callback fires when
// the playhead reaches it. A Restart loop first puts the items back to their start values,
// last item first, without callbacks, then plays from 0, firing the callbacks at 0 again. A
// Yoyo loop plays the timeline backwards, firing the callbacks it passes again.

#include "Platform/Tween/Tween.h"

namespace tween_detail {
enum class Placement : uint8_t { Append, Join, Insert, Prepend };
// Whether the sequence still takes items (alive, not started).
bool SequenceTakesItems(uint32_t id, uint32_t generation);
void SequenceAddTween(uint32_t id, uint32_t generation, Tween tween, Placement placement,
                      float atSeconds);
void SequenceAddCallback(uint32_t id, uint32_t generation, uint32_t box, Placement placement,
                         float atSeconds);
void SequenceAddInterval(uint32_t id, uint32_t generation, float seconds, bool prepend);
float SequenceDurationSeconds(uint32_t id, uint32_t generation);
}  // namespace tween_detail

class Sequence : public tween_detail::TweenHandle<Sequence> {
public:
    // The same sequence as a plain tween handle (to place it inside another sequence).
    operator Tween() const {
        Tween t;
        t.index = index;
        t.generation = generation;
        return t;
    }

    Sequence Append(Tween tween) const { return Add(tween, tween_detail::Placement::Append, 0); }
    Sequence Join(Tween tween) const { return Add(tween, tween_detail::Placement::Join, 0); }
    Sequence Insert(float atSeconds, Tween tween) const {
        return Add(tween, tween_detail::Placement::Insert, atSeconds);
    }
    Sequence AppendInterval(float seconds) const {
        tween_detail::SequenceAddInterval(index, generation, seconds, false);
        return *this;
    }
    Sequence PrependInterval(float seconds) const {
        tween_detail::SequenceAddInterval(index, generation, seconds, true);
        return *this;
    }
    template <class F>
    Sequence AppendCallback(F&& callback) const {
        return AddCallback(std::forward<F>(callback), tween_detail::Placement::Append, 0);
    }
    template <class F>
    Sequence PrependCallback(F&& callback) const {
        return AddCallback(std::forward<F>(callback), tween_detail::Placement::Prepend, 0);
    }
    template <class F>
    Sequence InsertCallback(float atSeconds, F&& callback) const {
        return AddCallback(std::forward<F>(callback), tween_detail::Placement::Insert, atSeconds);
    }

    // The length of one loop in seconds, as placed so far (0 when stale).
    float DurationSeconds() const {
        return tween_detail::SequenceDurationSeconds(index, generation);
    }

private:
    Sequence Add(Tween tween, tween_detail::Placement placement, float atSeconds) const {
        tween_detail::SequenceAddTween(index, generation, tween, placement, atSeconds);
        return *this;
    }
    template <class F>
    Sequence AddCallback(F&& callback, tween_detail::Placement placement, float atSeconds) const {
        if (tween_detail::SequenceTakesItems(index, generation))
            tween_detail::SequenceAddCallback(index, generation,
                                              tween_detail::MakeCallback(std::forward<F>(callback)),
                                              placement, atSeconds);
        return *this;
    }
};
