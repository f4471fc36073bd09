#pragma once
// The puzzle of the day: one level for each calendar date, the same for every player on that
// date, made when it is asked for rather than shipped.
//
// The board is a pure function of the date. Its seed is the date's day number mixed with a
// fixed seed; the boards are drawn with the level library's own generator (LevelRandom) and
// chosen by whole-number figures of the analysis, never by a floating-point score, and the
// searches are bounded by states, never by time, so the native game and the page, on any
// machine and compiler, make the same board on the same day.
//
// Through the week the boards grow and the pick among the boards drawn climbs: Monday is the
// easiest day, Sunday the hardest (the plan below). Every board is proved winnable by the
// solver before it is handed out.

#include <cstdint>
#include <optional>
#include <string>

#include "Levels/LevelGenerator.h"
#include "Platform/Core/CalendarDate.h"

struct DailyPlanEntry {
    LevelSize size;
    // Winnable boards drawn to choose from, and the Score aimed at: the board nearest it is
    // taken (the easier one, then the one first in canonical order, on a tie).
    int candidates = 8;
    int64_t targetScore = 0;
    // What the calendar calls the day's puzzle.
    const char* difficulty = "";
};

class DailyPuzzle {
public:
    // Every daily board grows from this; changing it changes every day's puzzle.
    static constexpr uint64_t Seed = 0x7468726561646c6bull;
    // Draws allowed for one day before giving up, and states the analysis may walk per board.
    static constexpr int MaxAttempts = 200;
    static constexpr uint64_t MaxAnalysisStates = 30'000;

    // The plan of a weekday, 0 Monday to 6 Sunday.
    static const DailyPlanEntry& PlanFor(int weekday);
    // The date's level; empty, with error set, when no winnable board turned up (or the date
    // is not a real one).
    static std::optional<GeneratedLevel> Make(const CalendarDate& date,
                                              std::string* error = nullptr);

    // A board's difficulty in whole numbers: the length of a shortest win, weighted up by
    // the traps along it and around it, in hundredths of a move, plus the dead ends.
    static int64_t Score(const LevelAnalysis& analysis);
    // Seconds to give the level, in whole multiples of five from 30 to 300.
    static int32_t DurationFor(const LevelAnalysis& analysis);
    // What makes the day's level, as text to hold two builds to: "spare 1, 175 s", then a
    // line per screw (LevelBoard::Describe).
    static std::string Describe(const GeneratedLevel& level);
};
