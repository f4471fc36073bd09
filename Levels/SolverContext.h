#pragma once
// What the solver and the level analysis share: the board in sorted words, the heuristic
// and the dead-state test. Internal.

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "Levels/LevelBoard.h"
#include "Levels/PackedState.h"

class SolverContext {
public:
    // The board must pass LevelSolver::Unsupported.
    explicit SolverContext(const LevelBoard& board) {
        _n = static_cast<int>(board.screws.size());
        _target = board.CompletionTarget();
        int maxCap = 1;
        _uniformCapacity = board.screws.empty() ? 0 : board.screws[0].capacity;
        for (const LevelBoardScrew& s : board.screws) {
            maxCap = std::max(maxCap, s.capacity);
            if (s.capacity != _uniformCapacity) _uniformCapacity = 0;
            for (int32_t level : s.nuts) ++_totalByLevel[level];
        }
        _totalNuts = std::accumulate(std::begin(_totalByLevel), std::end(_totalByLevel), 0);
        // Screws a number of nuts fills, looked up rather than divided on every state.
        if (_uniformCapacity > 0)
            for (int x = 0; x <= _totalNuts; ++x) _fills.push_back(x / _uniformCapacity);
        _packer = PackedState::Packer(_n, maxCap, _uniformCapacity);
    }

    int Screws() const { return _n; }
    // The one capacity of every screw, or 0 when they differ.
    int UniformCapacity() const { return _uniformCapacity; }
    const PackedState::Packer& Packer() const { return _packer; }

    // The sorted words of a board, and for each sorted position the board index it came from.
    void Encode(const LevelBoard& board, uint64_t* words, int* boardIndex) const {
        std::vector<std::pair<uint64_t, int>> order;
        order.reserve(board.screws.size());
        for (size_t i = 0; i < board.screws.size(); ++i) {
            const LevelBoardScrew& s = board.screws[i];
            uint64_t w = s.completed ? PackedState::MakeCompleted(s.nuts.empty() ? 0 : s.nuts[0])
                                     : PackedState::MakeScrew(s.capacity, s.nuts.data(),
                                                              static_cast<int>(s.nuts.size()));
            order.emplace_back(w, static_cast<int>(i));
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < order.size(); ++i) {
            words[i] = order[i].first;
            if (boardIndex) boardIndex[i] = order[i].second;
        }
    }

    // Lower bound on the moves to win from a sorted state, or -1 when it cannot be won.
    int Evaluate(const uint64_t* s) const {
        using namespace PackedState;
        const int c = CompletedPrefix(s, _n);
        const int remaining = _target - c;
        if (remaining <= 0) return 0;
        if (remaining > _n - c) return -1;
        if (_uniformCapacity > 0) {
            const int C = _uniformCapacity;
            int activeByLevel[MaxLevels];
            std::copy(std::begin(_totalByLevel), std::end(_totalByLevel), activeByLevel);
            for (int i = 0; i < c; ++i) activeByLevel[CompletedLevel(s[i])] -= C;
            const int activeNuts = _totalNuts - C * c;
            if (activeNuts < remaining * C) return -1;
            int fillable = 0;
            for (int k = 0; k < MaxLevels; ++k) fillable += _fills[activeByLevel[k]];
            if (fillable < remaining) return -1;
            if (activeNuts != remaining * C) return remaining;
            // Every nut left ends on a completed screw.
            int boundaries = 0;
            int bottoms[MaxLevels + 1] = {};
            for (int i = c; i < _n; ++i) {
                if (Nuts(s[i]) == 0) continue;
                boundaries += BoundariesOf(s[i]);
                ++bottoms[s[i] & 7];
            }
            int emptyings = 0;
            for (int k = 0; k < MaxLevels; ++k)
                emptyings += std::max(0, bottoms[k + 1] - _fills[activeByLevel[k]]);
            return std::max(boundaries + emptyings, remaining);
        }
        // Mixed capacities: in-play words sort by capacity first, so the smallest come first.
        int activeNuts = 0, smallest = 0, boundaries = 0;
        for (int i = c; i < _n; ++i) {
            int count = Count(s[i]);
            activeNuts += count;
            if (i < c + remaining) smallest += Capacity(s[i]);
            if (count) boundaries += BoundariesOf(s[i]);
        }
        if (activeNuts < smallest) return -1;
        if (activeNuts == smallest) return std::max(boundaries, remaining);
        return remaining;
    }

    // With one capacity throughout, what Evaluate reads of a state, kept as sums so that a
    // move (which changes two screws) updates it in a few steps.
    struct Summary {
        int completed = 0;
        int activeByLevel[PackedState::MaxLevels] = {};
        int boundaries = 0;
        int bottoms[PackedState::MaxLevels + 1] =
            {};  // by bottom level + 1, screws in play with nuts
    };
    bool Incremental() const { return _uniformCapacity > 0; }

    Summary Summarise(const uint64_t* s) const {
        Summary m;
        std::copy(std::begin(_totalByLevel), std::end(_totalByLevel), m.activeByLevel);
        for (int i = 0; i < _n; ++i) Add(m, s[i], +1);
        return m;
    }
    // The summary after a move that turned the words `from` and `to` into `newFrom` and `newTo`.
    Summary Step(const Summary& parent, uint64_t from, uint64_t to, uint64_t newFrom,
                 uint64_t newTo) const {
        Summary m = parent;
        Add(m, from, -1);
        Add(m, to, -1);
        Add(m, newFrom, +1);
        Add(m, newTo, +1);
        return m;
    }
    // Evaluate of the state a summary describes.
    int Bound(const Summary& m) const {
        const int c = m.completed;
        const int remaining = _target - c;
        if (remaining <= 0) return 0;
        if (remaining > _n - c) return -1;
        const int C = _uniformCapacity;
        const int activeNuts = _totalNuts - C * c;
        if (activeNuts < remaining * C) return -1;
        int fillable = 0;
        for (int k = 0; k < PackedState::MaxLevels; ++k) fillable += _fills[m.activeByLevel[k]];
        if (fillable < remaining) return -1;
        if (activeNuts != remaining * C) return remaining;
        int emptyings = 0;
        for (int k = 0; k < PackedState::MaxLevels; ++k)
            emptyings += std::max(0, m.bottoms[k + 1] - _fills[m.activeByLevel[k]]);
        return std::max(m.boundaries + emptyings, remaining);
    }

private:
    // Adds (sign +1) or takes away (-1) one screw's share of a summary.
    void Add(Summary& m, uint64_t w, int sign) const {
        using namespace PackedState;
        if (IsCompleted(w)) {
            m.completed += sign;
            m.activeByLevel[CompletedLevel(w)] -= sign * _uniformCapacity;
            return;
        }
        if (Nuts(w) == 0) return;
        m.boundaries += sign * BoundariesOf(w);
        m.bottoms[w & 7] += sign;
    }

    int _n = 0;
    int _target = 0;
    int _uniformCapacity = 0;
    int _totalNuts = 0;
    int _totalByLevel[PackedState::MaxLevels] = {};
    std::vector<int> _fills;
    PackedState::Packer _packer;
};
