#pragma once
// The set of packed states seen by a search: each state gets a dense index (0, 1, 2...) in
// the order it was first inserted, and its key stays readable by that index.
//
// Open addressing with linear probing. A slot is one word of meta (16 bits of hash, 16 bits
// the caller may use, the index) and a copy of the key, so a probe reads one place in memory.
// Callers hash first and Prefetch the slot while they prepare other states: a search spends
// most of its time waiting for memory. Large tables ask the system for huge pages, since a
// probe lands anywhere in them and with small pages nearly every one would also miss the
// processor's address cache. Internal to the level solver and the level analysis.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "Levels/PackedState.h"

// Large mappings kept after use for the next search on this thread: a solve touches tens of
// megabytes, and a fresh mapping costs a page fault and the kernel's zeroing for every page,
// more than the search's own work on them. Mappings are matched by size; the pool holds at
// most MaxBytes and gives everything back when the thread ends.
class MappingPool {
public:
    static constexpr size_t MaxBytes = size_t{512} << 20;
    static MappingPool& ForThread() {
        thread_local MappingPool pool;
        return pool;
    }
    // A kept mapping of exactly `bytes`, or null.
    void* Take(size_t bytes) {
        for (size_t k = 0; k < _kept.size(); ++k)
            if (_kept[k].second == bytes) {
                void* p = _kept[k].first;
                _kept[k] = _kept.back();
                _kept.pop_back();
                _bytes -= bytes;
                return p;
            }
        return nullptr;
    }
    // Keeps a mapping, or unmaps it when the pool is full.
    void Give(void* p, size_t bytes) {
        if (_bytes + bytes > MaxBytes) {
            Unmap(p, bytes);
            return;
        }
        _kept.emplace_back(p, bytes);
        _bytes += bytes;
    }
    ~MappingPool() {
        for (auto& [p, bytes] : _kept) Unmap(p, bytes);
    }

private:
    static void Unmap(void* p, size_t bytes) {
#if defined(__linux__)
        munmap(p, bytes);
#endif
    }
    std::vector<std::pair<void*, size_t>> _kept;
    size_t _bytes = 0;
};

// Words on the heap, starting on a cache line, zeroed unless asked not to be; from 2 MiB up,
// mapped with huge pages offered, and taken from the thread's pool when it has one.
class ZeroedWords {
public:
    ZeroedWords() = default;
    explicit ZeroedWords(size_t words, bool zeroed = true) : _bytes(words * sizeof(uint64_t)) {
        if (_bytes == 0) return;
#if defined(__linux__)
        if (_bytes >= HugePage) {
            // A huge page must start on a 2 MiB boundary: map one more and start on it.
            _mappedBytes = _bytes + HugePage;
            if (void* kept = MappingPool::ForThread().Take(_mappedBytes)) {
                Place(kept);
                if (zeroed) std::memset(_data, 0, _bytes);
                return;
            }
            void* p = mmap(nullptr, _mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                Place(p);
                madvise(_data, _bytes, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
                // Every page is soon written: fault them all in now, as huge pages, rather
                // than first mapping the shared zero page for a probe and copying it on the
                // first insert. Where the system does not know the advice, pages come on use.
                madvise(_data, _bytes, MADV_POPULATE_WRITE);
#endif
                return;
            }
            _mappedBytes = 0;
        }
#endif
        // On a cache line, so that a slot of four words never spans two.
        const size_t rounded = (_bytes + 63) / 64 * 64;
        _data = static_cast<uint64_t*>(std::aligned_alloc(64, rounded));
        if (!_data) throw std::bad_alloc();
        if (zeroed) std::memset(_data, 0, rounded);
    }
    ZeroedWords(ZeroedWords&& other) noexcept { Swap(other); }
    ZeroedWords& operator=(ZeroedWords&& other) noexcept {
        ZeroedWords gone(std::move(other));
        Swap(gone);
        return *this;
    }
    ZeroedWords(const ZeroedWords&) = delete;
    ZeroedWords& operator=(const ZeroedWords&) = delete;
    ~ZeroedWords() {
#if defined(__linux__)
        if (_mapped) {
            MappingPool::ForThread().Give(_mapped, _mappedBytes);
            return;
        }
#endif
        std::free(_data);
    }

    uint64_t* Data() { return _data; }
    const uint64_t* Data() const { return _data; }
    size_t Bytes() const { return _bytes; }

private:
    static constexpr size_t HugePage = size_t{2} << 20;
    void Place(void* mapped) {
        _mapped = mapped;
        const uintptr_t start = (reinterpret_cast<uintptr_t>(mapped) + HugePage - 1) & ~(HugePage - 1);
        _data = reinterpret_cast<uint64_t*>(start);
    }
    void Swap(ZeroedWords& other) {
        std::swap(_data, other._data);
        std::swap(_bytes, other._bytes);
        std::swap(_mapped, other._mapped);
        std::swap(_mappedBytes, other._mappedBytes);
    }
    uint64_t* _data = nullptr;
    size_t _bytes = 0;
    void* _mapped = nullptr;
    size_t _mappedBytes = 0;
};

// Records appended one after another in blocks that never move, so that growing copies
// nothing and a record's address stays good. The first block is small, for the many small
// searches; the others are large, so that they come as huge pages (and from the pool).
template <class T>
class BlockArray {
public:
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
    static constexpr int FirstShift = 12;
    static constexpr size_t FirstSize = size_t{1} << FirstShift;

    // `width` elements per record.
    explicit BlockArray(size_t width = 1) : _width(width) {
        // Large blocks of at least 2 MiB, the size of a huge page.
        while ((size_t{1} << _shift) * _width * sizeof(T) < (size_t{2} << 20)) ++_shift;
    }
    size_t Size() const { return _size; }
    T* At(size_t index) {
        return index < FirstSize ? _first.get() + index * _width
                                 : Block(index >> _shift) + (index & ((size_t{1} << _shift) - 1)) * _width;
    }
    const T* At(size_t index) const { return const_cast<BlockArray*>(this)->At(index); }
    T& operator[](size_t index) { return *At(index); }
    const T& operator[](size_t index) const { return *At(index); }
    // Room for one more record at the end; its elements are left as they were.
    T* Append() {
        if (_size == 0) _first = std::make_unique_for_overwrite<T[]>(FirstSize * _width);
        // Large block 0 covers the records past the first block too, so that a record's
        // block is its index shifted; its start goes unused.
        if (_size >= FirstSize && (_size >> _shift) >= _blocks.size())
            _blocks.emplace_back((BlockBytes() + 7) / 8, false);
        return At(_size++);
    }
    void push_back(const T& value) { *Append() = value; }
    size_t Bytes() const { return (_first ? FirstSize * _width * sizeof(T) : 0) + _blocks.size() * BlockBytes(); }

private:
    size_t BlockBytes() const { return (size_t{1} << _shift) * _width * sizeof(T); }
    T* Block(size_t k) { return reinterpret_cast<T*>(_blocks[k].Data()); }
    size_t _width;
    int _shift = FirstShift + 1;
    size_t _size = 0;
    std::unique_ptr<T[]> _first;
    std::vector<ZeroedWords> _blocks;
};

class StateTable {
public:
    // `expected`: the most states the caller may insert (0: not known), which lets a table
    // that has grown large skip the doublings on the way there.
    explicit StateTable(int words, uint64_t expected = 0)
        : _words(words), _stride(words + 1), _expected(expected), _keys(static_cast<size_t>(words)) {
        Rebuild(1u << 12);
    }

    int Words() const { return _words; }
    size_t Size() const { return _count; }
    const uint64_t* Key(uint32_t index) const { return _keys.At(index); }

    template <int W = 0>
    uint64_t HashOf(const uint64_t* packed) const { return PackedState::Hash(packed, W > 0 ? W : _words); }
    // The home slot: its first and last byte, which are on two lines when it straddles them.
    void Prefetch(uint64_t hash) const {
        const uint64_t* slot = SlotAt(static_cast<size_t>(hash) & _mask);
        __builtin_prefetch(slot);
        const uintptr_t first = reinterpret_cast<uintptr_t>(slot);
        const uintptr_t last = first + sizeof(uint64_t) * _stride - 1;
        if ((first ^ last) >= 64) __builtin_prefetch(reinterpret_cast<const char*>(last));
    }
    void PrefetchKey(uint32_t index) const { __builtin_prefetch(Key(index)); }

    struct Entry {
        uint32_t index;
        bool fresh;
        uint64_t* slot;  // valid until the next Insert
    };
    // The caller's 16 bits of a slot (0 in a new one).
    static uint16_t Aux(const uint64_t* slot) { return static_cast<uint16_t>(slot[0] >> 32); }
    static void SetAux(uint64_t* slot, uint16_t aux) {
        slot[0] = (slot[0] & ~(0xffffull << 32)) | (static_cast<uint64_t>(aux) << 32);
    }

    // The state's index and whether it was new. W > 0: keys are W words (the table's own
    // width), known when compiling, which spares the loops.
    template <int W = 0>
    Entry FindOrInsert(const uint64_t* packed, uint64_t hash) {
        const int words = W > 0 ? W : _words;
        if ((_count + 1) * 5 > (_mask + 1) * 3) Rebuild(GrownSlots());
        const uint64_t tag = hash >> 48;
        for (size_t pos = static_cast<size_t>(hash) & _mask;; pos = (pos + 1) & _mask) {
            uint64_t* slot = SlotAt(pos);
            if (slot[0] == 0) {
                const uint32_t index = static_cast<uint32_t>(_count++);
                slot[0] = (tag << 48) | (static_cast<uint64_t>(index) + 1);
                uint64_t* key = _keys.Append();
                for (int w = 0; w < words; ++w) slot[1 + w] = key[w] = packed[w];
                return {index, true, slot};
            }
            if ((slot[0] >> 48) == tag) {
                bool same = true;
                for (int w = 0; w < words; ++w) same &= slot[1 + w] == packed[w];
                if (same) return {static_cast<uint32_t>(slot[0] & 0xffffffffu) - 1, false, slot};
            }
        }
    }
    Entry FindOrInsert(const uint64_t* packed) { return FindOrInsert(packed, HashOf(packed)); }

    // Bytes held.
    size_t Bytes() const { return _keys.Bytes() + _slots.Bytes(); }

private:
    uint64_t* SlotAt(size_t pos) { return _slots.Data() + pos * _stride; }
    const uint64_t* SlotAt(size_t pos) const { return _slots.Data() + pos * _stride; }

    // Twice the slots while small. A search past 2^16 slots is a large one: the table then
    // goes to the size its limit needs, up to 16 times larger at a step, since every entry
    // is moved again at each step and the moves miss the cache.
    size_t GrownSlots() const {
        const size_t slots = _mask + 1;
        size_t grown = slots * 2;
        if (grown <= (size_t{1} << 16)) return grown;
        while (grown < slots * 16 && grown * 3 < _expected * 5) grown *= 2;
        return grown;
    }

    void Rebuild(size_t slots) {
        ZeroedWords previous(slots * _stride);
        std::swap(previous, _slots);
        const size_t previousSlots = previous.Data() ? _mask + 1 : 0;
        _mask = slots - 1;
        for (size_t p = 0; p < previousSlots; ++p) {
            const uint64_t* old = previous.Data() + p * _stride;
            if (old[0] == 0) continue;
            const uint64_t* key = old + 1;
            size_t pos = static_cast<size_t>(HashOf(key)) & _mask;
            while (SlotAt(pos)[0] != 0) pos = (pos + 1) & _mask;
            std::memcpy(SlotAt(pos), old, sizeof(uint64_t) * _stride);
        }
    }

    int _words;
    int _stride;
    uint64_t _expected;
    size_t _mask = 0;
    size_t _count = 0;
    BlockArray<uint64_t> _keys;
    ZeroedWords _slots;
};
