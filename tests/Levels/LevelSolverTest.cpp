// The move rules of LevelBoard and the solver's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Levels/LevelBoard.h"
#include "Levels/LevelSolver.h"
#include "tests/Levels/Boards.h"
#include "tests/Levels/ReferenceSearch.h"
#include "tests/Support/MoveCases.h"

namespace {

constexpr int32_t B = 0, R = 1, P = 2, Y = 3, G = 5;

using boards::Make;

// Plays the moves by id; true when each is allowed, carries the stated nuts and the last wins.
::testing::AssertionResult Wins(LevelBoard board, const std::vector<LevelMove>& moves) {
    for (size_t i = 0; i < moves.size(); ++i) {
        LevelMove m{moves[i].from, moves[i].to, 0};
        if (board.IsWon()) return ::testing::AssertionFailure() << "won before move " << i;
        if (!board.ApplyById(m))
            return ::testing::AssertionFailure() << "move " << i << " is not allowed";
        if (m.nuts != moves[i].nuts)
            return ::testing::AssertionFailure()
                   << "move " << i << " carries " << m.nuts << ", reported " << moves[i].nuts;
    }
    if (!board.IsWon())
        return ::testing::AssertionFailure() << "not won after the moves:\n" << board.Describe();
    return ::testing::AssertionSuccess();
}

}  // namespace

// The table of moves the game's screws play too (tests/Screw/MoveRulesTest.cpp).
TEST(LevelBoardRules, FollowTheMoveTable) {
    for (const move_cases::Case& c : move_cases::All()) {
        SCOPED_TRACE(c.name);
        LevelBoard b;
        b.spareCount = c.spares;
        for (size_t i = 0; i < c.screws.size(); ++i)
            b.screws.push_back(
                {static_cast<int32_t>(i), c.screws[i].capacity,
                 std::vector<int32_t>(c.screws[i].nuts.begin(), c.screws[i].nuts.end()), false});
        for (const move_cases::Move& m : c.moves) {
            SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
            const auto from = static_cast<size_t>(m.from), to = static_cast<size_t>(m.to);
            EXPECT_EQ(b.MovableCount(from, to), m.carried);
            EXPECT_EQ(b.Apply(from, to), m.carried);
        }
        std::vector<int> completed;
        for (size_t i = 0; i < b.screws.size(); ++i) {
            EXPECT_EQ(std::vector<int>(b.screws[i].nuts.begin(), b.screws[i].nuts.end()),
                      c.stacks[i])
                << "screw " << i;
            if (b.screws[i].completed) completed.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(b.IsWon(), c.won);
    }
}

TEST(LevelSolver, AnswersBoardsSolvedByHand) {
    struct Case {
        const char* name;
        LevelBoard board;
        SolveStatus status;
        size_t moves;
    };
    const Case cases[] = {
        // Reds to the spare, Blues onto Blues, the last Reds onto the spare.
        {"two swapped halves", Make({{{B, B, R, R}, 4}, {{R, R, B, B}, 4}, {{}, 4}}, 1),
         SolveStatus::Winnable, 3},
        // Both start full of one colour: one move to the spare completes it, the other fills
        // the emptied screw.
        {"built full", Make({{{B, B, B, B}, 4}, {{R, R, R, R}, 4}, {{}, 4}}, 1),
         SolveStatus::Winnable, 2},
        {"no move at all", Make({{{B, R}, 2}, {{R, B}, 2}}, 0), SolveStatus::NotWinnable, 0},
        // The one move completes the small screw and strands the Blue.
        {"a move that strands the rest", Make({{{B, R}, 2}, {{}, 1}}, 0), SolveStatus::NotWinnable,
         0},
        {"spares leave nothing to complete", Make({{{B}, 1}, {{}, 1}}, 2), SolveStatus::NotWinnable,
         0},
        // Three Blues and a Red cannot fill two screws of one colour each.
        {"colours that fill no screw", Make({{{B, B, B, R}, 4}, {{}, 4}}, 0),
         SolveStatus::NotWinnable, 0},
        // The count is all the game asks for: one screw completed of two is a win here.
        {"won with nuts unsorted", Make({{{R, B, B}, 3}, {{B}, 3}}, 1), SolveStatus::Winnable, 1},
    };
    for (const Case& c : cases) {
        SolveResult r = LevelSolver::Solve(c.board, {.shortest = true});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.note;
        EXPECT_EQ(r.moves.size(), c.moves) << c.name;
        if (r.status == SolveStatus::Winnable) {
            EXPECT_TRUE(Wins(c.board, r.moves)) << c.name;
            EXPECT_TRUE(r.shortest) << c.name;
        }
    }
}

TEST(LevelSolver, UsesAMoveThatOnlyPartlyFits) {
    // Three Reds on top of screw 0, room for one on screw 1: the one move that wins carries a
    // single nut and leaves two behind.
    LevelBoard b = Make({{{B, R, R, R}, 4}, {{R, R, R}, 4}}, 1);
    SolveResult r = LevelSolver::Solve(b);
    ASSERT_EQ(r.status, SolveStatus::Winnable);
    ASSERT_EQ(r.moves.size(), 1u);
    EXPECT_EQ(r.moves[0], (LevelMove{0, 1, 1}));
}

TEST(LevelSolver, ReportsUnknownRatherThanNotWinnableWhenALimitStopsIt) {
    LevelBoard b = Make({{{B, R, P, Y}, 4},
                         {{Y, P, R, B}, 4},
                         {{R, B, Y, P}, 4},
                         {{P, Y, B, R}, 4},
                         {{}, 4},
                         {{}, 4}},
                        2);
    for (const SolveLimits& limits : {SolveLimits{.maxStates = 5, .shortest = true},
                                      SolveLimits{.maxStates = 5, .anyWin = true},
                                      SolveLimits{.maxSeconds = 1e-9, .anyWin = true}}) {
        SolveResult stopped = LevelSolver::Solve(b, limits);
        EXPECT_EQ(stopped.status, SolveStatus::Unknown) << stopped.note;
        EXPECT_FALSE(stopped.note.empty());
    }
    SolveResult full = LevelSolver::Solve(b);
    EXPECT_NE(full.status, SolveStatus::Unknown);
}

TEST(LevelSolver, RefusesBoardsItsEncodingCannotHold) {
    LevelBoard big = Make({{{B}, 16}, {{}, 4}}, 1);
    SolveResult r = LevelSolver::Solve(big);
    EXPECT_EQ(r.status, SolveStatus::Unknown);
    EXPECT_NE(r.note.find("capacity 16"), std::string::npos) << r.note;
    EXPECT_NE(LevelSolver::Unsupported(Make({{{7}, 4}}, 0)).find("nut level 7"), std::string::npos);
}

TEST(LevelSolver, AgreesWithAPlainSearchOnRandomSmallBoards) {
    // Mixed capacities, partly filled screws and colour counts that fill no screw: the
    // answer and the shortest length must match a search that keeps every state.
    std::mt19937 random(2024);
    auto any = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int winnable = 0, notWinnable = 0, partial = 0;
    for (int round = 0; round < 400; ++round) {
        LevelBoard b;
        const int screws = any(2, 5);
        const int colours = any(1, 3);
        for (int i = 0; i < screws; ++i) {
            LevelBoardScrew s{i * 2 + 1, any(1, 4), {}, false};
            for (int n = any(0, s.capacity); n > 0; --n) s.nuts.push_back(any(0, colours - 1));
            b.screws.push_back(s);
        }
        b.spareCount = any(0, screws - 1);
        const std::optional<int> expected = reference::ShortestWin(b);
        // A proved shortest win, the default (A*, then weighted), and any win (depth first),
        // also with the search without a bound beside the bounded ones from the start or soon
        // after, where a small board would otherwise be answered before it joins, and that
        // search weighted from the start or after a few expansions depth first.
        for (const SolveLimits& limits :
             {SolveLimits{.shortest = true}, SolveLimits{}, SolveLimits{.anyWin = true},
              SolveLimits{.anyWin = true, .boundedAlone = 0},
              SolveLimits{.anyWin = true, .boundedAlone = 3},
              SolveLimits{.anyWin = true, .boundedAlone = 0, .weightedFrom = 0},
              SolveLimits{.anyWin = true, .boundedAlone = 3, .weightedFrom = 6}}) {
            SolveResult r = LevelSolver::Solve(b, limits);
            ASSERT_NE(r.status, SolveStatus::Unknown) << b.Describe();
            ASSERT_EQ(r.status == SolveStatus::Winnable, expected.has_value()) << b.Describe();
            if (!expected) continue;
            ASSERT_TRUE(Wins(b, r.moves)) << b.Describe();
            if (r.shortest) {
                ASSERT_EQ(static_cast<int>(r.moves.size()), *expected) << b.Describe();
            }
        }
        SolveResult r = LevelSolver::Solve(b, {.shortest = true});
        if (r.status == SolveStatus::Winnable) {
            ++winnable;
            LevelBoard replay = b;
            for (const LevelMove& m : r.moves) {
                const LevelBoardScrew& from = replay.screws[replay.IndexOfId(m.from)];
                int run = 0;
                for (auto it = from.nuts.rbegin();
                     it != from.nuts.rend() && *it == from.nuts.back(); ++it)
                    ++run;
                if (m.nuts < run) ++partial;
                LevelMove copy = m;
                replay.ApplyById(copy);
            }
        } else {
            ++notWinnable;
        }
    }
    // The sample covers both answers and moves that leave part of a run behind.
    EXPECT_GT(winnable, 50);
    EXPECT_GT(notWinnable, 50);
    EXPECT_GT(partial, 0);
}

TEST(LevelSolver, TheCompactFormAndASlicedSearchGoExactlyAsTheGeneralOne) {
    // Boards of one capacity take the 16-bit form; it must make the same states in the same
    // order as the general one, so every figure of the search agrees. A search run a few
    // states at a time (as a game frame runs it), across the switch to the second search,
    // must agree too, however its turns fall between the slices. Sizes cover keys of
    // one to four words and wider ones, capacities 1 to 5, and searches cut by the limit.
    std::mt19937 random(7);
    auto any = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 150; ++round) {
        // Mostly boards whose colours fill the screws to complete (others are dead at once),
        // nuts spread over random screws.
        LevelBoard b;
        const int screws = round % 10 == 9 ? any(17, 24) : any(2, 16);
        const int capacity = any(1, 5);
        b.spareCount = any(1, screws - 1);
        std::vector<int32_t> nuts;
        for (int k = 0; k < screws - b.spareCount; ++k)
            nuts.insert(nuts.end(), capacity, any(0, 5));
        if (round % 5 == 4) nuts.back() = (nuts.back() + 1) % 6;
        std::shuffle(nuts.begin(), nuts.end(), random);
        for (int i = 0; i < screws; ++i) b.screws.push_back({i, capacity, {}, false});
        for (int32_t level : nuts) {
            int i;
            do i = any(0, screws - 1);
            while (static_cast<int>(b.screws[i].nuts.size()) >= capacity);
            b.screws[i].nuts.push_back(level);
        }
        // Kinds: shortest, the default, any win, and any win with the bounded search and the
        // one without a bound taking turns from the fortieth expansion on, that one weighted
        // from the hundredth.
        for (int kind = 0; kind < 4; ++kind) {
            const SolveLimits limits{.maxStates = 3000,
                                     .exactStates = 600,
                                     .shortest = kind == 0,
                                     .anyWin = kind >= 2,
                                     .boundedAlone = kind == 3 ? 40u : 3000u,
                                     .weightedFrom = kind == 3 ? 100u : 15'000u};
            SolveLimits wide = limits;
            wide.compactStates = false;
            const SolveResult c = LevelSolver::Solve(b, limits), w = LevelSolver::Solve(b, wide);
            ASSERT_EQ(c.status, w.status) << b.Describe();
            ASSERT_EQ(c.moves, w.moves) << b.Describe();
            ASSERT_EQ(c.states, w.states) << b.Describe();
            ASSERT_EQ(c.expanded, w.expanded) << b.Describe();
            ASSERT_EQ(c.generated, w.generated) << b.Describe();
            for (uint64_t slice : {uint64_t{1}, uint64_t{37}}) {
                LevelSearch sliced(b, limits);
                while (!sliced.Step(slice)) {
                }
                ASSERT_EQ(sliced.Result().status, c.status) << b.Describe();
                ASSERT_EQ(sliced.Result().moves, c.moves) << b.Describe();
                ASSERT_EQ(sliced.Result().expanded, c.expanded) << b.Describe();
            }
            if (c.status == SolveStatus::Winnable) {
                ASSERT_TRUE(Wins(b, c.moves)) << b.Describe();
            }
        }
    }
}
