#pragma once
// Inside the tween library: the records and the store's internal operations, shared by the
// library's own source files only.
//
// Every tween has a hot record in one array kept in creation order (what the tween step
// walks) and a cold record indexed by its id (settings, targets, sequence state). A handle's
// id goes through the slots to the hot record's current position; dead records stay in the
// array, flagged, until the end of the tween step packs the array and frees their ids. All of
// it is one TweenState, held by the running engine (Platform/Core/RunState.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/AnimatedProperty.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/RunState.h"
#include "Platform/Tasks/Task.h"
#include "Platform/Tween/Tween.h"

class Object;

namespace tween_detail {

enum class Kind : uint8_t { Value, Call, Property, Sequence };

// How a property tween goes from its start to its end; the property itself (how to read and
// write it) belongs to the module that owns the target.
enum class Motion : uint8_t {
    Straight,       // mixes start and end
    Jump,           // straight, plus hops of height param (count hops) on y
    Turn,           // Euler angles, the short way round
    TurnBeyond360,  // Euler angles, to the very angles asked for (a turn to 360 is a full turn)
    Punch,          // swings about the start by end (the strength) and comes back to it
};

// Hot flags.
enum : uint8_t {
    kDead = 1,        // killed or finished; released at the next pack
    kOwned = 2,       // placed in a sequence: driven by it, skipped by the step
    kUnscaled = 4,    // advances on unscaled time
    kStarted = 8,     // has taken its start values (sequences: has been entered)
    kCompleted = 16,  // has reached its end (inside a sequence it may be rewound)
    kHasUpdate = 32,  // has an update callback
    kValue = 64,      // a value tween: the step may advance it from the hot record alone
};

// 64 bytes: what the step reads every frame. A value tween needs nothing else while it is
// inside one loop.
struct Hot {
    int64_t timeNs = 0;      // time on its own axis: 0 when made, its delay included
    int64_t cycleEndNs = 0;  // where the current loop ends on that axis
    EaseFunction ease = Ease::OutQuad;
    ValueSink sink = nullptr;  // value tweens
    void* sinkContext = nullptr;
    float from = 0, to = 0;  // value tweens
    // Value tweens: progress t = tBase - (time left in the loop) * perNs, that is
    // 1 - left / length forwards and left / length backwards (perNs negative).
    float tBase = 1;
    float perNs = 0;
    uint32_t id = 0;
    Kind kind = Kind::Value;
    uint8_t flags = 0;
};
// With 32-bit pointers (WebAssembly) the three pointers shrink and the record is smaller still.
static_assert(sizeof(void*) == 8 ? sizeof(Hot) == 64 : sizeof(Hot) <= 64,
              "the step walks every hot record each frame: keep it at 64 bytes");

// Kept at 128 bytes, two cache lines: making a tween clears one.
struct Cold {
    int64_t durationNs = 0;  // one loop
    int64_t delayNs = 0;
    int64_t cycle = 0;         // sequences: the loop the playhead is in
    int64_t cursorNs = -1;     // sequences: the playhead within that loop
    int64_t lastPlacedNs = 0;  // sequences: start of the tween placed last (for Join)
    Object* target = nullptr;
    const AnimatedProperty* property = nullptr;  // property tweens: what of the target moves
    Vector3 start{0, 0, 0};                      // the start values taken when it started
    Vector3 end{0, 0, 0};                        // the end values asked for (punch: the strength)
    Vector3 turnEnd{0, 0, 0};     // rotations: the end angles reached in the chosen mode
    float param = 0;              // jump height, punch elasticity
    int32_t count = 0;            // jump hops, punch vibrato
    int32_t loops = 1;            // -1: endless
    uint32_t parent = kNone;      // the sequence it is placed in
    uint32_t items = kNone;       // sequences: index of the item list
    uint32_t onComplete = kNone;  // callback boxes
    uint32_t onUpdate = kNone;
    uint32_t valueBox = kNone;  // value tweens whose function needed a box
    LoopType loopType = LoopType::Restart;
    Motion motion = Motion::Straight;
    bool busy = false;  // being advanced or completed right now (stand-alone only)
    bool hasWaiters = false;
};

static_assert(sizeof(Cold) <= 128,
              "making a tween clears its cold record: keep it within two cache lines");

// One entry of a sequence's timeline: a tween (child) or a callback (box).
struct Item {
    int64_t startNs;
    int64_t endNs;
    uint32_t child;  // kNone for a callback
    uint32_t box;    // kNone for a tween
};

struct Slot {
    uint32_t generation = 1;
    uint32_t pos = kNone;  // position of the hot record; kNone while the id is free
};

struct Waiter {
    uint32_t id, generation;
    TaskWaker waker;
};

}  // namespace tween_detail

// The tweens of one run.
struct TweenState {
    TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;
    // The callables still boxed go with the run.
    ~TweenState();

    std::vector<tween_detail::Hot> hot;
    std::vector<tween_detail::Cold> cold;
    std::vector<tween_detail::Slot> slots;
    std::vector<std::vector<tween_detail::Item>> itemLists;
    std::vector<uint32_t> freeIds;
    std::vector<uint32_t> freeItemLists;
    std::vector<std::unique_ptr<tween_detail::CallbackBox[]>> boxChunks;
    std::vector<uint32_t> freeBoxes;
    std::vector<uint32_t> boxGarbage;  // freed at the next pack: one of them may be running now
    uint32_t boxCount = 0;
    std::vector<tween_detail::Waiter> waiters;
    int64_t bornFrame = -1;  // the frame the records from bornStart on were made in
    size_t bornStart = 0;
    size_t deadCount = 0;
    int live = 0;
    int targeted = 0;
    int callbackDepth = 0;
    bool inStep = false;
};

namespace tween_detail {

inline TweenState& TS() {
    return RunState<TweenState>::Get();
}

inline Hot& HotOf(uint32_t id) {
    TweenState& s = TS();
    return s.hot[s.slots[id].pos];
}
inline Cold& ColdOf(uint32_t id) {
    return TS().cold[id];
}
// The id of a live handle, or kNone.
inline uint32_t Resolve(uint32_t id, uint32_t generation) {
    const TweenState& ts = TS();
    if (id >= ts.slots.size()) return kNone;
    const Slot& s = ts.slots[id];
    if (s.generation != generation || s.pos == kNone || (ts.hot[s.pos].flags & kDead)) return kNone;
    return id;
}

// Durations in float seconds to nanoseconds, rounded to the microsecond; 0 for <= 0 or NaN.
int64_t SecondsToNs(float seconds);

// A new record, born in the current frame. The target, if any, is watched for destruction;
// kNone (no record) when the target has been destroyed already.
uint32_t NewRecord(Kind kind, int64_t durationNs, Object* target);
// The length of a record's axis: its delay and all its loops (at least one).
int64_t FullNs(uint32_t id);
Tween HandleOf(uint32_t id);
// Kills a record (and everything placed in it) without completing; idempotent.
void MarkDead(uint32_t id);
// Jumps a stand-alone record to its end, firing what it passes, then kills it.
void Complete(uint32_t id);
// Advances a stand-alone record to time T on its axis; kills it when it has finished.
void AdvanceStandalone(uint32_t id, int64_t timeNs);
// Frees the box at the next pack (a running callback may be the one replaced).
void DropBoxLater(uint32_t box);
// Packs the hot array, releasing dead records, unless callbacks are running.
void Pack();
bool InStep();
void SetInStep(bool inStep);
// Index boundary of the records born in the current frame (those advance from next frame).
size_t AdvanceableCount(int64_t frame);
int LiveCount();
// Releases everything and forgets the frame boundary (the end of a run).
void ResetAfterKillAll();
uint32_t NewItemList();

}  // namespace tween_detail
