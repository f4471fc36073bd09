#pragma once
// The set of packed states seen by a search: each state gets a dense index (0, 1, 2...) in
// the order it was first inserted, and its key stays readable by that index.
//
// Open addressing with linear probing. A slot is one word of meta (16 bits of hash, 16 bits
// the caller may use, the index) and a copy of the key, so a probe reads one place in memory.
// Callers hash first and Prefetch the slot while they prepare other states: a search spends
// most of its time waiting for memory. Internal to the level solver and the level analysis.

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/levels/PackedState.h"

class StateTable {
public:
    explicit StateTable(int words) : _words(words), _stride(words + 1) { Rebuild(1u << 12); }

    int Words() const { return _words; }
    size_t Size() const { return _count; }
    const uint64_t* Key(uint32_t index) const { return _keys.data() + static_cast<size_t>(index) * _words; }

    uint64_t HashOf(const uint64_t* packed) const { return PackedState::Hash(packed, _words); }
    void Prefetch(uint64_t hash) const { __builtin_prefetch(Slots() + (static_cast<size_t>(hash) & _mask) * _stride); }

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

    // The state's index and whether it was new.
    Entry FindOrInsert(const uint64_t* packed, uint64_t hash) {
        if ((_count + 1) * 5 > (_mask + 1) * 3) {
            Rebuild((_mask + 1) * 2);
        }
        const uint64_t tag = hash >> 48;
        for (size_t pos = static_cast<size_t>(hash) & _mask;; pos = (pos + 1) & _mask) {
            uint64_t* slot = Slots() + pos * _stride;
            if (slot[0] == 0) {
                const uint32_t index = static_cast<uint32_t>(_count++);
                slot[0] = (tag << 48) | (static_cast<uint64_t>(index) + 1);
                for (int w = 0; w < _words; ++w) slot[1 + w] = packed[w];
                _keys.insert(_keys.end(), packed, packed + _words);
                return {index, true, slot};
            }
            if ((slot[0] >> 48) == tag) {
                bool same = true;
                for (int w = 0; w < _words; ++w) same &= slot[1 + w] == packed[w];
                if (same) return {static_cast<uint32_t>(slot[0] & 0xffffffffu) - 1, false, slot};
            }
        }
    }
    Entry FindOrInsert(const uint64_t* packed) { return FindOrInsert(packed, HashOf(packed)); }

    // Bytes held.
    size_t Bytes() const { return (_keys.capacity() + _slots.capacity()) * sizeof(uint64_t); }

private:
    // The slots start on a cache line, so that a slot of four words never spans two.
    uint64_t* Slots() { return _slots.data() + _offset; }
    const uint64_t* Slots() const { return _slots.data() + _offset; }

    void Rebuild(size_t slots) {
        std::vector<uint64_t> previous(slots * _stride + 8, 0);
        previous.swap(_slots);
        const size_t previousOffset = _offset, previousSlots = _mask + 1;
        _offset = (64 - reinterpret_cast<uintptr_t>(_slots.data()) % 64) % 64 / sizeof(uint64_t);
        _mask = slots - 1;
        for (size_t p = 0; !previous.empty() && p < previousSlots * _stride; p += _stride) {
            const uint64_t* old = previous.data() + previousOffset + p;
            if (old[0] == 0) continue;
            const uint64_t* key = old + 1;
            const uint64_t index = (old[0] & 0xffffffffu) - 1;
            const uint64_t h = HashOf(key);
            size_t pos = static_cast<size_t>(h) & _mask;
            while (Slots()[pos * _stride] != 0) pos = (pos + 1) & _mask;
            uint64_t* slot = Slots() + pos * _stride;
            slot[0] = (old[0] & ~0xffffffffull) | (index + 1);
            for (int w = 0; w < _words; ++w) slot[1 + w] = key[w];
        }
    }

    int _words;
    int _stride;
    size_t _mask = 0;
    size_t _offset = 0;
    size_t _count = 0;
    std::vector<uint64_t> _keys;
    std::vector<uint64_t> _slots;
};
