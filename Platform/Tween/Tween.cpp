/*
 * Applies a handle's settings to the tween's records and ends tweens on request. Each function
 * resolves the handle first, so a stale one changes nothing. What the step reads every frame goes
 * to the hot record, the rest to the cold one.
 */
#include "Platform/Tween/Tween.h"

#include "Platform/Core/Log.h"
#include "Platform/Tween/TweenRecords.h"

namespace tween_detail {

void SetEase(uint32_t id, uint32_t generation, EaseFunction ease) {
    if (Resolve(id, generation) == kNone) return;
    Hot& h = HotOf(id);
    if (h.kind != Kind::Sequence) h.ease = ease ? ease : Ease::OutQuad;
}

void SetDelay(uint32_t id, uint32_t generation, float seconds) {
    if (Resolve(id, generation) == kNone) return;
    Hot& h = HotOf(id);
    if (h.flags & kOwned) {
        Log::Error(
            "Tween: SetDelay on a tween placed in a sequence does nothing; set it before placing");
        return;
    }
    if ((h.flags & kStarted) || h.timeNs > 0) {
        Log::Error("Tween: SetDelay on a tween that has started does nothing");
        return;
    }
    Cold& c = ColdOf(id);
    c.delayNs = SecondsToNs(seconds);
    // Until the tween starts, the stretch it is in is its delay, so the first boundary is the end
    // of the delay.
    h.cycleEndNs = c.delayNs;
}

void SetLoops(uint32_t id, uint32_t generation, int loops, LoopType type) {
    if (Resolve(id, generation) == kNone) return;
    if (HotOf(id).flags & kOwned) {
        Log::Error(
            "Tween: SetLoops on a tween placed in a sequence does nothing; set it before placing");
        return;
    }
    Cold& c = ColdOf(id);
    // Any negative count becomes -1 (endless) and 0 becomes 1, so -3 gives -1 and 4 stays 4.
    c.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c.loopType = type;
}

void SetUnscaled(uint32_t id, uint32_t generation, bool unscaled) {
    if (Resolve(id, generation) == kNone) return;
    Hot& h = HotOf(id);
    if (unscaled)
        h.flags |= kUnscaled;
    else
        h.flags &= static_cast<uint8_t>(~kUnscaled);
}

void SetOnComplete(uint32_t id, uint32_t generation, uint32_t box) {
    if (Resolve(id, generation) == kNone) {
        DropBoxLater(box);
        return;
    }
    Cold& c = ColdOf(id);
    DropBoxLater(c.onComplete);
    c.onComplete = box;
}

void SetOnUpdate(uint32_t id, uint32_t generation, uint32_t box) {
    if (Resolve(id, generation) == kNone) {
        DropBoxLater(box);
        return;
    }
    Cold& c = ColdOf(id);
    DropBoxLater(c.onUpdate);
    c.onUpdate = box;
    // Set in the hot record, so that an update callback shows without reading the cold one.
    HotOf(id).flags |= kHasUpdate;
}

void Kill(uint32_t id, uint32_t generation, bool complete) {
    if (Resolve(id, generation) == kNone) return;
    // Killing the child alone would free its id at a later pack while the parent's item still
    // names it.
    if (HotOf(id).flags & kOwned) {
        Log::Error(
            "Tween: a tween placed in a sequence is killed with its sequence; kill the sequence");
        return;
    }
    if (complete)
        Complete(id);
    else
        MarkDead(id);
}

}  // namespace tween_detail
