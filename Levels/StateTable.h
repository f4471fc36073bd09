#pragma once
// The set of packed states seen by a search: each state gets a dense index (0, 1, 2...) in
// the order it was first inserted, and its key stays readable by that index.
//
// Open addressing with linear probing. A slot is one word (16 bits of hash, 16 bits the
// caller may use, the index); keys are kept once, packed tight, in the order of their
// indices, and read only when a slot's hash bits match. Callers hash first and Prefetch the slot
// while they prepare other states: a search spends most of its time waiting for memory. Large
// tables ask the system for huge pages, since a probe lands anywhere in them and with small pages
// nearly every one would also miss the processor's address cache. Internal to the level solver and
// the level analysis.

#include <algorithm>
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

// Words on the heap, starting on a cache line, zeroed unless asked not to be; from 2 MiB up,
// mapped with huge pages offered. Pages come on first use: a search touches its memory as it
// grows, and faulting a whole mapping in up front made a first (cold) search pay for memory
// it never used.
class ZeroedWords {
public:
    ZeroedWords() = default;
    explicit ZeroedWords(size_t words, bool zeroed = true) : _bytes(words * sizeof(uint64_t)) {
        if (_bytes == 0) return;
#if defined(__linux__)
        if (_bytes >= HugePage) {
            // A huge page must start on a 2 MiB boundary: map one more and start on it. A
            // fresh mapping reads as zero.
            _mappedBytes = _bytes + HugePage;
            void* p = mmap(nullptr, _mappedBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                Place(p);
                madvise(_data, _bytes, MADV_HUGEPAGE);
                return;
            }
            _mappedBytes = 0;
        }
#endif
        // On a cache line, so that the slots of one line are one read.
        const size_t rounded = (_bytes + 63) / 64 * 64;
        _data = static_cast<uint64_t*>(std::aligned_alloc(64, rounded));
        if (!_data) throw std::bad_alloc();
        if (zeroed) std::memset(_data, 0, rounded);
    }
    ZeroedWords(ZeroedWords&& other) noexcept {
        Swap(other);
    }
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
            munmap(_mapped, _mappedBytes);
            return;
        }
#endif
        std::free(_data);
    }

    uint64_t* Data() {
        return _data;
    }
    const uint64_t* Data() const {
        return _data;
    }
    size_t Bytes() const {
        return _bytes;
    }

private:
    static constexpr size_t HugePage = size_t{2} << 20;
    void Place(void* mapped) {
        _mapped = mapped;
        const uintptr_t start =
            (reinterpret_cast<uintptr_t>(mapped) + HugePage - 1) & ~(HugePage - 1);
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
// searches; the others are large, so that they come as huge pages.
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
        return index < FirstSize
                   ? _first.get() + index * _width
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
    size_t Bytes() const {
        return (_first ? FirstSize * _width * sizeof(T) : 0) + _blocks.size() * BlockBytes();
    }

private:
    size_t BlockBytes() const { return (size_t{1} << _shift) * _width * sizeof(T); }
    T* Block(size_t k) { return reinterpret_cast<T*>(_blocks[k].Data()); }
    size_t _width;
    int _shift = FirstShift + 1;
    size_t _size = 0;
    std::unique_ptr<T[]> _first;
    std::vector<ZeroedWords> _blocks;
};

// Whether two keys of `bytes` bytes are equal, compared as whole words: the last word read
// ends on the last byte (overlapping the one before when the length is not whole words), so
// nothing past either key is read. A library call per probe cost more than the compare itself.
inline bool SameBytes(const void* a, const void* b, int bytes) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (bytes < 8) return std::memcmp(x, y, static_cast<size_t>(bytes)) == 0;
    auto word = [](const unsigned char* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    int i = 0;
    for (; i + 8 <= bytes; i += 8)
        if (word(x + i) != word(y + i)) return false;
    return i == bytes || word(x + bytes - 8) == word(y + bytes - 8);
}

class StateTable {
public:
    // States of `words` packed words, of which only the first `keyBytes` bytes (0: all) can
    // be other than zero: a compact 14-screw key is 28 bytes of 32, and storing just those is
    // an eighth less memory for every state.
    explicit StateTable(int words, int keyBytes = 0)
        : _words(words),
          _keyBytes(keyBytes > 0 ? keyBytes : words * 8),
          _keys(static_cast<size_t>((_keyBytes + 1) / 2)) {
        Rebuild(size_t{1} << 10);
    }

    int Words() const { return _words; }
    size_t Size() const { return _count; }
    // The key of a state into `out` (Words() long).
    void CopyKey(uint32_t index, uint64_t* out) const {
        out[_words - 1] = 0;
        std::memcpy(out, _keys.At(index), static_cast<size_t>(_keyBytes));
    }

    template <int W = 0>
    uint64_t HashOf(const uint64_t* packed) const {
        return PackedState::Hash(packed, W > 0 ? W : _words);
    }
    void Prefetch(uint64_t hash) const {
        __builtin_prefetch(_slots.Data() + (static_cast<size_t>(hash) & _mask));
    }
    void PrefetchKey(uint32_t index) const { __builtin_prefetch(_keys.At(index)); }

    struct Entry {
        uint32_t index;
        bool fresh;
        uint64_t* slot;  // valid until the next Insert
    };
    // A slot is one word: the index + 1 (0: empty), 16 bits the caller may use, and 16 bits
    // of the hash, which pass over nearly every other state without reading its key.
    static uint16_t Aux(const uint64_t* slot) { return static_cast<uint16_t>(slot[0] >> 32); }
    static void SetAux(uint64_t* slot, uint16_t aux) {
        slot[0] = (slot[0] & ~(0xffffull << 32)) | (static_cast<uint64_t>(aux) << 32);
    }

    // The state's index and whether it was new. W > 0: keys are W words (the table's own
    // width), known when compiling.
    template <int W = 0>
    Entry FindOrInsert(const uint64_t* packed, uint64_t hash) {
        if ((_count + 1) * 5 > (_mask + 1) * 4) Rebuild((_mask + 1) * 2);
        const uint64_t tag = hash >> 48;
        for (size_t pos = static_cast<size_t>(hash) & _mask;; pos = (pos + 1) & _mask) {
            uint64_t* slot = _slots.Data() + pos;
            if (*slot == 0) {
                const uint32_t index = static_cast<uint32_t>(_count++);
                *slot = (tag << 48) | (static_cast<uint64_t>(index) + 1);
                std::memcpy(_keys.Append(), packed, static_cast<size_t>(_keyBytes));
                return {index, true, slot};
            }
            if ((*slot >> 48) == tag) {
                const uint32_t index = static_cast<uint32_t>(*slot & 0xffffffffu) - 1;
                if (SameBytes(_keys.At(index), packed, _keyBytes)) return {index, false, slot};
            }
        }
    }
    Entry FindOrInsert(const uint64_t* packed) { return FindOrInsert(packed, HashOf(packed)); }

    // Bytes held.
    size_t Bytes() const { return _keys.Bytes() + _slots.Bytes(); }

private:
    // Twice the slots. The keys are read back in the order they were stored, which the
    // processor streams, rather than in the old table's order, a miss each; the callers'
    // bits go across by index. The new slot of a key some places ahead is prefetched while
    // this one is placed: the placing is a miss nearly every time, and this way they overlap.
    void Rebuild(size_t slots) {
        std::vector<uint16_t> aux(_count);
        for (size_t p = 0; _count > 0 && p <= _mask; ++p)
            if (const uint64_t s = _slots.Data()[p]; s != 0)
                aux[(s & 0xffffffffu) - 1] = static_cast<uint16_t>(s >> 32);
        _slots = ZeroedWords();
        _slots = ZeroedWords(slots);
        _mask = slots - 1;
        constexpr size_t Ahead = 16;
        uint64_t hashes[Ahead];
        std::vector<uint64_t> key(static_cast<size_t>(_words));
        auto hashAt = [&](size_t index) {
            CopyKey(static_cast<uint32_t>(index), key.data());
            const uint64_t hash = HashOf(key.data());
            Prefetch(hash);
            return hash;
        };
        for (size_t index = 0; index < std::min(_count, Ahead); ++index)
            hashes[index] = hashAt(index);
        for (size_t index = 0; index < _count; ++index) {
            const uint64_t hash = hashes[index % Ahead];
            if (index + Ahead < _count) hashes[index % Ahead] = hashAt(index + Ahead);
            size_t pos = static_cast<size_t>(hash) & _mask;
            while (_slots.Data()[pos] != 0) pos = (pos + 1) & _mask;
            _slots.Data()[pos] =
                (hash >> 48 << 48) | static_cast<uint64_t>(aux[index]) << 32 | (index + 1);
        }
    }

    int _words;
    int _keyBytes;
    size_t _mask = 0;
    size_t _count = 0;
    BlockArray<uint16_t> _keys;
    ZeroedWords _slots;
};
