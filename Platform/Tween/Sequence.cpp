/*
 * Builds the timeline of a sequence before it plays. Each add call passes Open and takes its start
 * time from the cold record or the caller. Place then files tweens and callbacks in the item list
 * by start time, while an interval only shifts times. A placed tween is flagged kOwned and linked
 * to its parent, after which SetDelay, SetLoops and Kill refuse it.
 */
#include "Platform/Tween/Sequence.h"

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Tween/TweenRecords.h"

namespace tween_detail {

namespace {
// The sequence's id if it may still take items; logs why not otherwise.
uint32_t Open(uint32_t id, uint32_t generation) {
    if (Resolve(id, generation) == kNone || HotOf(id).kind != Kind::Sequence) return kNone;
    const Hot& h = HotOf(id);
    if ((h.flags & kStarted) || h.timeNs > 0) {
        Log::Error("Tween: a sequence takes no more items once it has started");
        return kNone;
    }
    // The parent's item holds a copy of this sequence's length, so a later addition would not
    // lengthen it there.
    if (h.flags & kOwned) {
        Log::Error(
            "Tween: a sequence placed in another takes no more items; fill it before placing it");
        return kNone;
    }
    return id;
}

void Place(uint32_t seq, Item item, bool first) {
    Cold& c = ColdOf(seq);
    if (c.items == kNone) c.items = NewItemList();
    // Fetched after NewItemList, because growing itemLists can move its vectors and invalidate an
    // earlier reference.
    std::vector<Item>& items = TS().itemLists[c.items];
    // Kept in order of start time; equal starts in the order placed (a prepended callback
    // goes before everything).
    auto at =
        first ? items.begin()
              : std::upper_bound(items.begin(), items.end(), item.startNs,
                                 [](int64_t start, const Item& i) { return start < i.startNs; });
    items.insert(at, item);
    // An item inside the timeline leaves the length alone: at 2 s, one from 0.5 to 1 s changes
    // nothing, while one from 1.5 to 3 s makes it 3 s.
    c.durationNs = std::max(c.durationNs, item.endNs);
}
}  // namespace

bool SequenceTakesItems(uint32_t id, uint32_t generation) {
    return Open(id, generation) != kNone;
}

void SequenceAddTween(uint32_t id, uint32_t generation, Tween tween, Placement placement,
                      float atSeconds) {
    const uint32_t seq = Open(id, generation);
    const uint32_t child = Resolve(tween.index, tween.generation);
    if (seq == kNone || child == kNone) return;
    if (child == seq) {
        Log::Error("Tween: a sequence can't be placed in itself");
        return;
    }
    Hot& ch = HotOf(child);
    if (ch.flags & kOwned) {
        Log::Error("Tween: that tween is placed in a sequence already");
        return;
    }
    if ((ch.flags & kStarted) || ch.timeNs > 0) {
        Log::Error("Tween: only a tween that has not started yet can be placed in a sequence");
        return;
    }
    Cold& cc = ColdOf(child);
    // Must come before FullNs, as an endless tween has no finite length to place.
    if (cc.loops < 0) {
        Log::Error("Tween: an endless tween plays once inside a sequence");
        cc.loops = 1;
    }
    const int64_t length = FullNs(child);
    Cold& sc = ColdOf(seq);
    int64_t start = 0;
    switch (placement) {
        case Placement::Append:
            start = sc.durationNs;
            break;
        case Placement::Join:
            // After appending 1 s and then 2 s, lastPlacedNs is 1 s, so a joined tween starts
            // there beside the second.
            start = sc.lastPlacedNs;
            break;
        case Placement::Insert:
            start = SecondsToNs(atSeconds);
            break;
        case Placement::Prepend:
            start = 0;
            break;
    }
    sc.lastPlacedNs = start;
    ch.flags |= kOwned;
    cc.parent = seq;
    Place(seq, {start, start + length, child, kNone}, false);
}

void SequenceAddCallback(uint32_t id, uint32_t generation, uint32_t box, Placement placement,
                         float atSeconds) {
    const uint32_t seq = Open(id, generation);
    // The box was handed over with the call, so a refusal must release it here.
    if (seq == kNone) {
        DropBoxLater(box);
        return;
    }
    int64_t at = 0;
    if (placement == Placement::Append) at = ColdOf(seq).durationNs;
    if (placement == Placement::Insert) at = SecondsToNs(atSeconds);
    // lastPlacedNs stays as it was, so a Join after a callback still lines up with the last tween.
    Place(seq, {at, at, kNone, box}, placement == Placement::Prepend);
}

void SequenceAddInterval(uint32_t id, uint32_t generation, float seconds, bool prepend) {
    const uint32_t seq = Open(id, generation);
    if (seq == kNone) return;
    const int64_t d = SecondsToNs(seconds);
    Cold& c = ColdOf(seq);
    if (prepend) {
        if (c.items != kNone)
            for (Item& it : TS().itemLists[c.items]) {
                // Every item moves by the same d, so the list stays sorted.
                it.startNs += d;
                it.endNs += d;
            }
        c.lastPlacedNs += d;
    }
    c.durationNs += d;
}

float SequenceDurationSeconds(uint32_t id, uint32_t generation) {
    if (Resolve(id, generation) == kNone) return 0.0f;
    return static_cast<float>(static_cast<double>(ColdOf(id).durationNs) * 1e-9);
}

}  // namespace tween_detail
