/*
 * Keeps tweens, delayed calls and sequences as records and moves them to given times. An id leads
 * through slots to a position in the dense hot array, while cold data stays indexed by id.
 * AdvanceStandalone evaluates a record, which for a sequence recurses into its children; the false
 * that callbacks can produce unwinds the whole recursion once the stand-alone record has been
 * killed. Death is only a flag plus a new generation: Pack later removes dead records, and
 * destroys dropped callbacks, when no step or callback is running. Callbacks may create records,
 * so references into the arrays must be fetched again after one has run.
 */
#include "Platform/Tween/TweenStore.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Core/Object.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Tween/TweenRecords.h"

// Sections: state; callback boxes; records; death, waiters and targets; start values and
// applying; advancing a tween; advancing a sequence; stand-alone records; packing.

namespace tween_detail {

// --- state ---

namespace {
constexpr uint8_t kWatchTweens = 2;  // this library's bit of Object::watchFlags
// Growing the pool moves only the chunk pointers, so a CallbackBox& stays valid while its callback
// makes more boxes. Box 300 is slot 44 of chunk 1.
constexpr uint32_t kBoxesPerChunk = 256;

// While the depth is above zero Pack returns at once, so neither the running callable nor the
// records further up the stack are released under it.
struct CallbackScope {
    CallbackScope() { ++TS().callbackDepth; }
    ~CallbackScope() { --TS().callbackDepth; }
};

bool Dead(uint32_t id) {
    return (HotOf(id).flags & kDead) != 0;
}
}  // namespace

// --- callback boxes ---

uint32_t AllocateBox() {
    TweenState& ts = TS();
    if (!ts.freeBoxes.empty()) {
        uint32_t index = ts.freeBoxes.back();
        ts.freeBoxes.pop_back();
        return index;
    }
    // A multiple of 256 means that the chunks so far are full, because boxCount counts boxes ever
    // made and freed ones come back through freeBoxes.
    if (ts.boxCount % kBoxesPerChunk == 0)
        ts.boxChunks.push_back(std::make_unique<CallbackBox[]>(kBoxesPerChunk));
    return ts.boxCount++;
}

CallbackBox& BoxAt(uint32_t index) {
    return TS().boxChunks[index / kBoxesPerChunk][index % kBoxesPerChunk];
}

// Only queues the box, since its callable may be the one now running; FlushGarbage destroys it
// later.
void DropBoxLater(uint32_t box) {
    if (box != kNone) TS().boxGarbage.push_back(box);
}

namespace {
void FreeBoxNow(uint32_t index) {
    CallbackBox& box = BoxAt(index);
    // Runs before the index returns to freeBoxes, so a destructor that makes a callback cannot be
    // given this same box.
    if (box.destroy) box.destroy(box.Callable());
    // Emplace leaves destroy and heap alone for a small trivially destructible callable, so a
    // reused box must start with both null. A stale heap pointer would also win over bytes in
    // Callable().
    box.invoke = nullptr;
    box.destroy = nullptr;
    box.heap = nullptr;
    TS().freeBoxes.push_back(index);
}

void FlushGarbage() {
    TweenState& ts = TS();
    // By index: a callable's destructor may drop more boxes.
    for (size_t i = 0; i < ts.boxGarbage.size(); ++i) FreeBoxNow(ts.boxGarbage[i]);
    ts.boxGarbage.clear();
}

// Runs a callback box; false if that killed the stand-alone record being advanced.
bool Fire(uint32_t box, uint32_t top) {
    // No callback counts as success, so callers can pass an unset box without a test.
    if (box == kNone) return true;
    CallbackBox& b = BoxAt(box);
    // Restores the signature MakeCallback cast away; calling through the stored AnyFunction type
    // would be undefined behaviour.
    auto call = reinterpret_cast<void (*)(void*)>(b.invoke);
    {
        CallbackScope scope;
        call(b.Callable());
    }
    return !Dead(top);
}
}  // namespace

// --- records ---

int64_t SecondsToNs(float seconds) {
    // Written as a negated test so that NaN gives 0 as well as zero and negative lengths.
    if (!(seconds > 0.0f)) return 0;
    // The cap of 1e9 s is 1e18 ns, which fits an int64_t with room for sums.
    double s = std::min(static_cast<double>(seconds), 1e9);
    return std::llround(s * 1e6) * 1000;
}

namespace {
void OnObjectDestroyed(Object* obj);
}

// Returns kNone when the target is already destroyed, so callers must check before using the id.
// Otherwise the record goes at the end of hot, which keeps that array in creation order.
uint32_t NewRecord(Kind kind, int64_t durationNs, Object* target) {
    TweenState& ts = TS();
    // Its destruction has been announced already: it would never be told to let go.
    if (target && target->IsDestroyed()) return kNone;
    uint32_t id;
    // A reused slot keeps its generation, which MarkDead has already moved on, so handles to the
    // former record do not match the new one.
    if (!ts.freeIds.empty()) {
        id = ts.freeIds.back();
        ts.freeIds.pop_back();
    } else {
        id = static_cast<uint32_t>(ts.slots.size());
        ts.slots.push_back({});
        ts.cold.push_back({});
    }
    ts.cold[id] = Cold{};
    const int64_t frame = Time::frameCount();
    // The first record of a frame notes where that frame's records begin; AdvanceableCount uses
    // this to leave them out until the next frame.
    if (frame != ts.bornFrame) {
        ts.bornFrame = frame;
        ts.bornStart = ts.hot.size();
    }
    Hot h;
    h.id = id;
    h.kind = kind;
    // Progress per nanosecond: 0.25 s gives 4e-9. A zero length gets 0 here, and EvaluateTween
    // shows its end directly.
    h.perNs = durationNs > 0 ? static_cast<float>(1.0 / static_cast<double>(durationNs)) : 0.0f;
    if (kind == Kind::Value) h.flags |= kValue;
    ts.cold[id].durationNs = durationNs;
    ts.slots[id].pos = static_cast<uint32_t>(ts.hot.size());
    ts.hot.push_back(h);
    ++ts.live;
    if (target) {
        ts.cold[id].target = target;
        ++ts.targeted;
        // Lets OnObjectDestroyed dismiss untouched objects without a scan. Nothing here clears the
        // bit again, so it means only that the object may still have tweens.
        target->watchFlags |= kWatchTweens;
        World::AddDestroyListener(&OnObjectDestroyed);
    }
    return id;
}

// The id must belong to a record: it indexes slots directly, so kNone has to be handled before
// this call.
Tween HandleOf(uint32_t id) {
    Tween t;
    t.index = id;
    t.generation = TS().slots[id].generation;
    return t;
}

// Lists are named by index because growing itemLists can move them. A reused list was emptied by
// Release but keeps its capacity.
uint32_t NewItemList() {
    TweenState& ts = TS();
    if (!ts.freeItemLists.empty()) {
        uint32_t index = ts.freeItemLists.back();
        ts.freeItemLists.pop_back();
        return index;
    }
    ts.itemLists.emplace_back();
    return static_cast<uint32_t>(ts.itemLists.size() - 1);
}

bool IsActive(uint32_t id, uint32_t generation) {
    return Resolve(id, generation) != kNone;
}

int64_t FullNs(uint32_t id) {
    const Cold& c = TS().cold[id];
    const int64_t loops = std::max<int64_t>(c.loops, 1);
    int64_t total;
    if (__builtin_mul_overflow(loops, c.durationNs, &total)) total = INT64_MAX / 4;
    return c.delayNs + total;
}

int LiveCount() {
    return TS().live;
}

// --- death, waiters and targets ---

namespace {
void WakeWaiters(uint32_t id, uint32_t generation) {
    TweenState& ts = TS();
    for (size_t i = 0; i < ts.waiters.size();) {
        if (ts.waiters[i].id == id && ts.waiters[i].generation == generation) {
            // Copied out and erased before waking, so the list is already consistent if Wake
            // reaches back into it. The index stays put because the next entry has slid into this
            // place.
            TaskWaker waker = ts.waiters[i].waker;
            ts.waiters.erase(ts.waiters.begin() + static_cast<std::ptrdiff_t>(i));
            waker.Wake();
        } else {
            ++i;
        }
    }
}

void OnObjectDestroyed(Object* obj) {
    TweenState& ts = TS();
    // Cheap way out, as this hears of objects that never had a tween. The scan below can go on
    // after a kill because MarkDead flags records without moving them.
    if (!(obj->watchFlags & kWatchTweens) || ts.targeted == 0) return;
    for (size_t i = 0; i < ts.hot.size(); ++i) {
        const Hot& h = ts.hot[i];
        if ((h.flags & kDead) || ts.cold[h.id].target != obj) continue;
        // The whole motion goes: its callbacks would act on what is being destroyed.
        uint32_t top = h.id;
        while (ts.cold[top].parent != kNone) top = ts.cold[top].parent;
        MarkDead(top);
    }
}
}  // namespace

// Kills without running onComplete. Handles go stale at once through the new generation, but the
// record keeps its place in hot until Pack. A sequence takes its children with it, and a second
// call returns early, so the counters change once per record.
void MarkDead(uint32_t id) {
    TweenState& ts = TS();
    Hot& h = HotOf(id);
    if (h.flags & kDead) return;
    h.flags |= kDead;
    // Waiters were registered under the generation from before the increment, so it has to be
    // saved to find them.
    const uint32_t generation = ts.slots[id].generation;
    if (++ts.slots[id].generation == 0) ts.slots[id].generation = 1;  // 0 is the empty handle
    ++ts.deadCount;
    --ts.live;
    Cold& c = ts.cold[id];
    if (c.target) {
        c.target = nullptr;
        --ts.targeted;
    }
    if (h.kind == Kind::Sequence && c.items != kNone) {
        const uint32_t list = c.items;
        for (size_t i = 0; i < ts.itemLists[list].size(); ++i)
            if (ts.itemLists[list][i].child != kNone) MarkDead(ts.itemLists[list][i].child);
    }
    if (ts.cold[id].hasWaiters) {
        ts.cold[id].hasWaiters = false;
        WakeWaiters(id, generation);
    }
}

void AddWaiter(uint32_t id, uint32_t generation, TaskWaker waker) {
    TweenState& ts = TS();
    // A record that is already gone wakes the task at once; queued, it would have no death left to
    // wait for.
    if (Resolve(id, generation) == kNone) {
        waker.Wake();
        return;
    }
    ts.waiters.push_back({id, generation, waker});
    ts.cold[id].hasWaiters = true;
}

// --- start values and applying ---

namespace {
// A reading a hair under 360 is the orientation of 0; taken as 0 so that a turn to 360
// from there is a full turn, not none.
Vector3 ReadAngles(Vector3 e) {
    for (int i = 0; i < 3; ++i)
        if (e[i] > 360.0f - 1e-3f) e[i] = 0.0f;
    return e;
}

// Brings a difference into -180..180. From 350 to 10 the difference is -340, which becomes 20, so
// Capture sets the end to 370 and the turn crosses 360 instead of going back.
float ShortWay(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Runs once per tween, at its first evaluation past the delay. Later loops and SnapStart reuse the
// captured start, as kStarted stays set on tweens.
void Capture(uint32_t id) {
    if (HotOf(id).kind != Kind::Property) return;
    Cold& c = TS().cold[id];
    c.start = c.property->read(*c.target);
    if (c.motion != Motion::Turn && c.motion != Motion::TurnBeyond360) return;
    c.start = ReadAngles(c.start);
    if (c.motion == Motion::TurnBeyond360) {
        // The end is taken as given, so going from 0 to 720 makes two full turns.
        c.turnEnd = c.end;
    } else {
        for (int i = 0; i < 3; ++i) c.turnEnd[i] = c.start[i] + ShortWay(c.end[i] - c.start[i]);
    }
}

// Exact at both ends: mix(a, b, 1) is b.
float Mix(float a, float b, float e) {
    return a * (1.0f - e) + b * e;
}
Vector3 Mix(const Vector3& a, const Vector3& b, float e) {
    return a * (1.0f - e) + b * e;
}

// Height of the hops at eased progress e, 0..1: a parabola per hop.
float Hop(float e, int hops) {
    // With 2 hops, e = 0.25 gives p = 0.5 and height 1, while e = 0.5 gives p = 0 and height 0. At
    // e = 1 p is 0 again, so the jump lands exactly on its end.
    double x = static_cast<double>(e) * hops;
    double p = x - std::floor(x);
    return static_cast<float>(4.0 * p * (1.0 - p));
}

// Corner j of the swing path; the first and last are zero. With 4 parts, corner 1 is the full
// strength out, corner 2 is 2/3 of it back times elasticity, and corner 3 is 1/3 out.
Vector3 PunchPoint(int j, int parts, const Vector3& strength, float elasticity) {
    if (j <= 0 || j >= parts) return {0, 0, 0};
    float decay = 1.0f - static_cast<float>(j - 1) / static_cast<float>(parts - 1);
    return (j % 2 == 1) ? strength * decay : strength * (-elasticity * decay);
}

// Here count is swings per second and param the elasticity: 10 over 0.5 s gives 5 parts. It takes
// uneased progress because the curve is applied inside each part.
Vector3 PunchOffset(float t, EaseFunction ease, const Cold& c, int64_t durationNs) {
    const double perSecond = std::max(0, c.count);
    int parts =
        static_cast<int>(std::min(perSecond * static_cast<double>(durationNs) * 1e-9, 1000.0));
    if (parts < 2) parts = 2;
    const float elasticity = std::clamp(c.param, 0.0f, 1.0f);
    double x = static_cast<double>(t) * parts;
    // At t = 1 the clamp keeps k on the last part with u = 1, so the path finishes on its last
    // corner instead of running past it.
    int k = std::clamp(static_cast<int>(x), 0, parts - 1);
    float u = static_cast<float>(x - k);
    return Mix(PunchPoint(k, parts, c.end, elasticity), PunchPoint(k + 1, parts, c.end, elasticity),
               ease(u));
}

// Shows progress t (0..1 through one loop, before easing); false if a value function killed
// the stand-alone record being advanced.
bool Apply(uint32_t id, float t, uint32_t top) {
    Hot& h = HotOf(id);
    const Cold& c = TS().cold[id];
    switch (h.kind) {
        case Kind::Value: {
            const float v = Mix(h.from, h.to, h.ease(t));
            // Copied first because the sink may create tweens and so move hot, which would leave h
            // dangling. After the call only top is looked up again.
            ValueSink sink = h.sink;
            void* context = h.sinkContext;
            if (!sink) return true;
            {
                CallbackScope scope;
                sink(context, v);
            }
            return !Dead(top);
        }
        case Kind::Property: {
            const float e = h.ease(t);
            Vector3 v;
            switch (c.motion) {
                case Motion::Straight:
                    v = Mix(c.start, c.end, e);
                    break;
                case Motion::Jump:
                    v = Mix(c.start, c.end, e);
                    v.y += c.param * Hop(e, std::max(1, c.count));
                    break;
                case Motion::Turn:
                case Motion::TurnBeyond360:
                    v = Mix(c.start, c.turnEnd, e);
                    break;
                case Motion::Punch:
                    v = c.start + PunchOffset(t, h.ease, c, c.durationNs);
                    break;
            }
            c.property->write(*c.target, v);
            break;
        }
        case Kind::Call:
        case Kind::Sequence:
            break;
    }
    return true;
}

// --- advancing a tween ---

struct Where {
    int64_t cycle;
    // Reaches the full duration only when the last loop is done; otherwise it stays below it.
    int64_t inCycle;
    bool done;
};

// Where local time (past the delay) falls: which loop, how far into it, whether finished.
Where Locate(int64_t local, int64_t durationNs, int32_t loops) {
    // A zero length is finished as soon as its delay has passed, which also avoids the division
    // below.
    if (durationNs <= 0) return {0, 0, true};
    int64_t total;
    // Negative loops never finish, nor does a total too large for int64_t. With two loops of 100,
    // local 150 gives loop 1 at 50, and 200 gives loop 1 at 100, done, rather than the start of a
    // loop 2.
    if (loops >= 0 && !__builtin_mul_overflow(static_cast<int64_t>(loops), durationNs, &total) &&
        local >= total)
        return {loops - 1, durationNs, true};
    return {local / durationNs, local % durationNs, false};
}

bool Forward(int64_t cycle, LoopType type) {
    return type == LoopType::Restart || (cycle & 1) == 0;
}

// After a move: completion when it reached its end for the first time, or open again.
bool FinishOrReopen(uint32_t id, bool done, uint32_t top) {
    Hot& h = HotOf(id);
    if (!done) {
        // Reopening lets onComplete fire again when a sequence plays this record through another
        // time.
        h.flags &= static_cast<uint8_t>(~kCompleted);
        return true;
    }
    if (h.flags & kCompleted) return true;
    // Set before the callback, which may move hot and leave h dangling.
    h.flags |= kCompleted;
    return Fire(TS().cold[id].onComplete, top);
}

bool Evaluate(uint32_t id, int64_t timeNs, uint32_t top);

// Moves a tween to time T on its axis (forwards or backwards) and shows it there.
bool EvaluateTween(uint32_t id, int64_t timeNs, uint32_t top) {
    TweenState& ts = TS();
    Hot* h = &HotOf(id);
    const Cold* c = &ts.cold[id];
    const int64_t previous = h->timeNs;
    h->timeNs = timeNs;
    const int64_t local = timeNs - c->delayNs;
    if (local < 0) {
        h->cycleEndNs = c->delayNs;
        h->flags &= static_cast<uint8_t>(~kCompleted);
        // Played back to before its start (inside a yoyo): show the start again.
        if ((h->flags & kStarted) && timeNs < previous) return Apply(id, 0.0f, top);
        return true;
    }
    // Start values are read only now, past the delay, so they include what earlier motions did to
    // the target meanwhile.
    if (!(h->flags & kStarted)) {
        Capture(id);
        h = &HotOf(id);
        h->flags |= kStarted;
    }
    const int64_t D = c->durationNs;
    const Where w = Locate(local, D, c->loops);
    const bool reversed = c->loopType == LoopType::Yoyo && (w.cycle & 1);
    float t =
        D > 0 ? static_cast<float>(static_cast<double>(w.inCycle) / static_cast<double>(D)) : 1.0f;
    if (reversed) t = 1.0f - t;
    // These three fields describe the current loop as a line: progress = tBase + (timeNs -
    // cycleEndNs) * perNs. A quarter into a forward loop that is 1 - 0.75 = 0.25; in a reversed
    // one it is 0 + 0.75 = 0.75. fabs is needed because an earlier loop may have left perNs
    // negative.
    h->cycleEndNs = c->delayNs + (w.cycle + 1) * D;
    h->tBase = reversed ? 0.0f : 1.0f;
    h->perNs = reversed ? -std::fabs(h->perNs) : std::fabs(h->perNs);
    if (!Apply(id, t, top)) return false;
    if (!Fire(ts.cold[id].onUpdate, top)) return false;
    return FinishOrReopen(id, w.done, top);
}

// --- advancing a sequence ---

// Back to the start state, without callbacks (a Restart loop begins).
bool SnapStart(uint32_t id, uint32_t top) {
    TweenState& ts = TS();
    Hot& h = HotOf(id);
    // An item that never started has changed nothing and has no captured start to show.
    if (!(h.flags & kStarted)) return true;
    if (h.kind == Kind::Sequence) {
        const uint32_t list = ts.cold[id].items;
        // Walks backwards so that, where several items drive the same property, the earliest one
        // writes last and its start value remains.
        if (list != kNone)
            for (size_t i = ts.itemLists[list].size(); i-- > 0;) {
                const uint32_t child = ts.itemLists[list][i].child;
                if (child != kNone && !SnapStart(child, top)) return false;
            }
        Hot& s = HotOf(id);
        // A nested sequence is marked unstarted, so its next evaluation enters from cursor -1 and
        // its callbacks at 0 fire again.
        s.flags &= static_cast<uint8_t>(~(kStarted | kCompleted));
        s.timeNs = 0;
        ts.cold[id].cycle = 0;
        ts.cold[id].cursorNs = -1;
        return true;
    }
    h.timeNs = 0;
    h.flags &= static_cast<uint8_t>(~kCompleted);
    h.cycleEndNs = ts.cold[id].delayNs + ts.cold[id].durationNs;
    // onUpdate and onComplete stay silent, but a value tween's sink does receive its start value.
    return Apply(id, 0.0f, top);
}

// To the end state, without callbacks (a Restart loop played backwards, inside a yoyo).
bool SnapEnd(uint32_t id, uint32_t top) {
    TweenState& ts = TS();
    if (HotOf(id).kind == Kind::Sequence) {
        const uint32_t list = ts.cold[id].items;
        // List order, the opposite of SnapStart, so the latest item's end value is the one left
        // standing.
        if (list != kNone)
            for (size_t i = 0; i < ts.itemLists[list].size(); ++i) {
                const uint32_t child = ts.itemLists[list][i].child;
                if (child != kNone && !SnapEnd(child, top)) return false;
            }
        Hot& s = HotOf(id);
        Cold& c = ts.cold[id];
        s.flags |= kStarted | kCompleted;
        s.timeNs = FullNs(id);
        c.cycle = std::max(c.loops, 1) - 1;
        // The playhead rests where the last loop stops: at the full length if that loop ran
        // forwards, at 0 if a yoyo ended on a backward one.
        c.cursorNs = Forward(c.cycle, c.loopType) ? c.durationNs : 0;
        return true;
    }
    // A tween that was never reached still needs its start values, since a reversed last loop ends
    // on them.
    if (!(HotOf(id).flags & kStarted)) {
        Capture(id);
        HotOf(id).flags |= kStarted;
    }
    Hot& h = HotOf(id);
    const Cold& c = ts.cold[id];
    const int64_t last = std::max(c.loops, 1) - 1;
    const bool reversed = c.loopType == LoopType::Yoyo && (last & 1);
    h.timeNs = FullNs(id);
    h.cycleEndNs = c.delayNs + (last + 1) * c.durationNs;
    h.flags |= kCompleted;
    return Apply(id, reversed ? 0.0f : 1.0f, top);
}

bool SnapItems(uint32_t seq, bool toEnd, uint32_t top) {
    TweenState& ts = TS();
    const uint32_t list = ts.cold[seq].items;
    if (list == kNone) return true;
    if (toEnd) {
        for (size_t i = 0; i < ts.itemLists[list].size(); ++i) {
            const uint32_t child = ts.itemLists[list][i].child;
            if (child != kNone && !SnapEnd(child, top)) return false;
        }
    } else {
        for (size_t i = ts.itemLists[list].size(); i-- > 0;) {
            const uint32_t child = ts.itemLists[list][i].child;
            if (child != kNone && !SnapStart(child, top)) return false;
        }
    }
    return true;
}

// Moves the playhead of one loop from a to b. a may be -1 (entering the loop at its start:
// callbacks at 0 fire) or D + 1 (entering at its end, backwards: callbacks at D fire).
bool MoveItems(uint32_t seq, int64_t a, int64_t b, uint32_t top) {
    TweenState& ts = TS();
    if (a == b) return true;
    const uint32_t list = ts.cold[seq].items;
    if (list == kNone) return true;
    if (b > a) {
        for (size_t i = 0; i < ts.itemLists[list].size(); ++i) {
            // Copied because a callback may create a sequence, which can move the item lists.
            const Item it = ts.itemLists[list][i];
            if (it.child == kNone) {
                // The range excludes a and includes b, so steps 0 to 50 and 50 to 100 fire a
                // callback at 50 once. Backwards, the range likewise includes b and excludes a.
                if (a < it.startNs && it.startNs <= b && !Fire(it.box, top)) return false;
            } else if (b >= it.startNs && a < it.endNs) {
                // The clamp gives an item that was stepped over its exact end: for an item at 100
                // to 200, a move from 50 to 250 evaluates it at 100. Once the playhead is at or
                // past its end, forward moves skip it.
                if (!Evaluate(it.child,
                              std::clamp(b - it.startNs, int64_t{0}, it.endNs - it.startNs), top))
                    return false;
            }
        }
    } else {
        for (size_t i = ts.itemLists[list].size(); i-- > 0;) {
            const Item it = ts.itemLists[list][i];
            if (it.child == kNone) {
                if (b <= it.startNs && it.startNs < a && !Fire(it.box, top)) return false;
            } else if (b <= it.endNs && a > it.startNs) {
                if (!Evaluate(it.child,
                              std::clamp(b - it.startNs, int64_t{0}, it.endNs - it.startNs), top))
                    return false;
            }
        }
    }
    return true;
}

bool EvaluateSequence(uint32_t id, int64_t timeNs, uint32_t top) {
    TweenState& ts = TS();
    Hot* h = &HotOf(id);
    Cold* c = &ts.cold[id];
    h->timeNs = timeNs;
    int64_t local = timeNs - c->delayNs;
    if (local < 0) {
        if (!(h->flags & kStarted)) return true;
        // Played back into the delay, a started sequence is held at 0 so that its items return to
        // their start.
        local = 0;
    }
    if (!(h->flags & kStarted)) {
        h->flags |= kStarted;
        c->cycle = 0;
        c->cursorNs = -1;
    }
    const int64_t D = c->durationNs;
    const LoopType type = c->loopType;
    const Where w = Locate(local, D, D > 0 ? c->loops : 1);
    // In a backward yoyo loop the playhead is mirrored: with D = 100, local 130 is 30 into loop 1,
    // so the target is 70.
    const int64_t target = Forward(w.cycle, type) ? w.inCycle : D - w.inCycle;
    // Worked on as local copies, because callbacks below may move cold and leave c dangling;
    // results are stored back by index.
    int64_t cycle = c->cycle;
    int64_t cursor = c->cursorNs;
    // Walk the loops in between, one boundary at a time.
    while (cycle < w.cycle) {
        const int64_t end = Forward(cycle, type) ? D : 0;
        if (!MoveItems(id, cursor, end, top)) return false;
        ++cycle;
        if (type == LoopType::Restart) {
            if (!SnapItems(id, false, top)) return false;
            cursor = -1;
        } else {
            // A yoyo carries on from the turning point, so a callback sitting exactly there does
            // not fire a second time.
            cursor = end;
        }
        ts.cold[id].cycle = cycle;
        ts.cold[id].cursorNs = cursor;
    }
    while (cycle > w.cycle) {
        const int64_t begin = Forward(cycle, type) ? 0 : D;
        if (!MoveItems(id, cursor, begin, top)) return false;
        --cycle;
        if (type == LoopType::Restart) {
            if (!SnapItems(id, true, top)) return false;
            cursor = D + 1;
        } else {
            cursor = begin;
        }
        ts.cold[id].cycle = cycle;
        ts.cold[id].cursorNs = cursor;
    }
    if (!MoveItems(id, cursor, target, top)) return false;
    ts.cold[id].cycle = cycle;
    ts.cold[id].cursorNs = target;
    if (!Fire(ts.cold[id].onUpdate, top)) return false;
    return FinishOrReopen(id, w.done, top);
}

bool Evaluate(uint32_t id, int64_t timeNs, uint32_t top) {
    return HotOf(id).kind == Kind::Sequence ? EvaluateSequence(id, timeNs, top)
                                            : EvaluateTween(id, timeNs, top);
}
}  // namespace

// --- stand-alone records ---

void AdvanceStandalone(uint32_t id, int64_t timeNs) {
    TweenState& ts = TS();
    ts.cold[id].busy = true;
    const bool alive = Evaluate(id, timeNs, id);
    ts.cold[id].busy = false;
    if (alive && (HotOf(id).flags & kCompleted)) MarkDead(id);
}

void Complete(uint32_t id) {
    TweenState& ts = TS();
    if (ts.cold[id].busy) {
        // Its own callbacks are running further up the stack: just stop it.
        MarkDead(id);
        return;
    }
    Hot& h = HotOf(id);
    Cold& c = ts.cold[id];
    if (c.loops < 0) {
        // Endless: finish the loop it is in.
        int64_t cycle = 0;
        if (h.kind == Kind::Sequence) {
            if (h.flags & kStarted) cycle = c.cycle;
        } else if (c.durationNs > 0) {
            // Makes an endless tween finite: with 1 s loops at 2.5 s it is in loop 2, so loops
            // becomes 3 and it completes at 3 s.
            cycle = std::max<int64_t>(h.timeNs - c.delayNs, 0) / c.durationNs;
        }
        c.loops = static_cast<int32_t>(std::min<int64_t>(cycle + 1, INT32_MAX));
    }
    // The larger time is used so that completing never plays the record backwards.
    AdvanceStandalone(id, std::max(FullNs(id), HotOf(id).timeNs));
    MarkDead(id);
}

// --- packing ---

bool InStep() {
    return TS().inStep;
}
void SetInStep(bool inStep) {
    TS().inStep = inStep;
}

// How many records at the front of hot may advance in this frame. With five older records and two
// made this frame it is 5; this relies on Pack keeping creation order.
size_t AdvanceableCount(int64_t frame) {
    return TS().bornFrame == frame ? TS().bornStart : TS().hot.size();
}

namespace {
// Frees what the record owns itself. A sequence's children are not touched here, since MarkDead
// flagged them and Pack releases each at its own place in hot.
void Release(uint32_t id) {
    TweenState& ts = TS();
    Cold& c = ts.cold[id];
    DropBoxLater(c.onComplete);
    DropBoxLater(c.onUpdate);
    DropBoxLater(c.valueBox);
    if (c.items != kNone) {
        std::vector<Item>& items = ts.itemLists[c.items];
        for (const Item& it : items) DropBoxLater(it.box);
        items.clear();
        ts.freeItemLists.push_back(c.items);
    }
    c = Cold{};
    ts.slots[id].pos = kNone;
    ts.freeIds.push_back(id);
}
}  // namespace

void Pack() {
    TweenState& ts = TS();
    // Moving records or destroying callables now would pull them from under the step's walk or a
    // running callback, so the work waits for a later call.
    if (ts.inStep || ts.callbackDepth > 0) return;
    if (ts.deadCount > 0) {
        const size_t n = ts.hot.size();
        size_t w = 0;
        size_t born = SIZE_MAX;
        for (size_t r = 0; r < n; ++r) {
            // Carries the boundary of this frame's records over the removals: with one old, one
            // dead and one new record, bornStart goes from 2 to 1. If no record lies at the
            // boundary, it becomes the new size.
            if (r == ts.bornStart) born = w;
            if (ts.hot[r].flags & kDead) {
                Release(ts.hot[r].id);
                continue;
            }
            if (w != r) {
                ts.hot[w] = ts.hot[r];
                ts.slots[ts.hot[w].id].pos = static_cast<uint32_t>(w);
            }
            ++w;
        }
        ts.hot.resize(w);
        ts.bornStart = born == SIZE_MAX ? w : born;
        ts.deadCount = 0;
    }
    // Outside the test for deaths, because boxes can be queued without a record dying.
    FlushGarbage();
}

void ResetAfterKillAll() {
    TweenState& ts = TS();
    ts.waiters.clear();
    // During a step or callback the dead records stay flagged, and a later Pack removes them.
    if (ts.inStep || ts.callbackDepth > 0) return;
    Pack();
    // Forgets the frame mark, so the next record sets a new boundary even within the same frame.
    ts.bornFrame = -1;
    ts.bornStart = 0;
}

}  // namespace tween_detail

// Goes through its own members rather than BoxAt, which would ask TS() for the state being
// destroyed. Freed boxes have a null destroy and are passed over, so no callable is destroyed
// twice.
TweenState::~TweenState() {
    for (uint32_t i = 0; i < boxCount; ++i) {
        tween_detail::CallbackBox& box =
            boxChunks[i / tween_detail::kBoxesPerChunk][i % tween_detail::kBoxesPerChunk];
        if (box.destroy) box.destroy(box.Callable());
    }
}
