// threadlock-levels: validate, solve, generate, stats, convert and capture level records.
// See README.md beside this file. Exit status: 0 fine; 1 a level failed validation or is
// not winnable; 2 bad usage or a file that does not load; 3 the solver could not decide.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Levels/LevelAnalysis.h"
#include "Levels/LevelGenerator.h"
#include "Platform/Core/Log.h"
#include "Scenes/GameAssets.h"
#include "Scripts/Data/Level System/LevelDataFile.h"
#include "Scripts/Data/Level System/LevelRecordBoard.h"
#include "Scripts/Data/Level System/LevelValidator.h"
#include "tools/levels/LevelCapture.h"
#include "tools/levels/LevelCurvePlot.h"

namespace {

// Usage repeats these numbers in its last lines and main hands a command's return value straight
// to the shell, so a changed value has to change in both places.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;
constexpr int ExitUnknown = 3;

// Goes to stdout when help is asked for and to stderr after a usage error. What is really accepted
// is decided by the command table in main and by the ranges in each command, so a new option has
// to be added there as well as here.
const char* const Usage =
    "usage: threadlock-levels COMMAND ...\n"
    "  validate FILE|PACKDIR... [--max-states N]\n"
    "  solve FILE [--json] [--shortest] [--max-states N] [--max-seconds S]\n"
    "  generate --seed N --out PACKDIR [--main N] [--secondary N]\n"
    "  generate --seed N --out FILE --screws N --colors N [--capacity N] [--spares N]\n"
    "           [--spread] [--difficulty D]\n"
    "  stats FILE [--write | --out FILE]\n"
    "  stats PACKDIR [--plot FILE.svg]\n"
    "  convert FILE --to-colors|--to-levels [--out FILE]\n"
    "  capture FILE [--out FILE]\n"
    "exit status: 0 fine, 1 validation failed or not winnable, 2 bad usage or a file that\n"
    "does not load, 3 the solver could not decide within its limits\n";

// Returns the exit status besides printing, so that a caller can report and leave in one
// statement: return UsageError(...).
int UsageError(const std::string& message) {
    std::fprintf(stderr, "threadlock-levels: %s\n%s", message.c_str(), Usage);
    return ExitBadInput;
}

// Arguments of one command: positionals, flags and options with one value.
class Arguments {
public:
    // Scans from argv[first] and sorts each argument by the two lists the command allows. It stops
    // at the first problem and leaves the rest unread, so the object is only usable once Error()
    // has been seen to be empty; main checks that before it runs the command.
    Arguments(int argc, char** argv, int first, std::vector<std::string_view> flags,
              std::vector<std::string_view> options) {
        for (int i = first; i < argc; ++i) {
            std::string_view a = argv[i];
            // Only a double dash marks an option: "-x" or "-5" is kept as a positional. Names are
            // compared whole, so "--out=a.json" is an unknown option, and the value has to be the
            // next argument.
            if (a.starts_with("--")) {
                if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
                    _flags[std::string(a)] = true;
                } else if (std::find(options.begin(), options.end(), a) != options.end()) {
                    if (i + 1 >= argc) {
                        _error = fmt::format("{} needs a value", a);
                        return;
                    }
                    // Takes the next argument whatever it looks like and steps over it: "--out
                    // --json" stores "--json" as the value of --out. When an option is given
                    // twice, the later value replaces the earlier one.
                    _options[std::string(a)] = argv[++i];
                } else {
                    _error = fmt::format("unknown option {}", a);
                    return;
                }
            } else {
                // Positionals keep their order and may stand before, between or after the options.
                _positionals.emplace_back(a);
            }
        }
    }
    // Empty means no problem so far. Number and Real write here too, so callers read it again
    // right after one of them returns false.
    const std::string& Error() const { return _error; }
    const std::vector<std::string>& Positionals() const { return _positionals; }
    bool Flag(const std::string& name) const { return _flags.count(name) > 0; }
    // Tells an option that was not given (nullopt) from one given with an empty value. The text is
    // a copy.
    std::optional<std::string> Option(const std::string& name) const {
        auto it = _options.find(name);
        if (it == _options.end()) return std::nullopt;
        return it->second;
    }
    // A whole-number option; sets the error when it is not one or lies outside [low, high].
    template <class T>
    bool Number(const std::string& name, T& out, T low, T high) {
        auto text = Option(name);
        // An absent option is a success that leaves out untouched; this is how the caller's
        // default survives.
        if (!text) return true;
        T value{};
        // from_chars skips no spaces and takes no plus sign, and it takes a minus only for signed
        // types, so "-1" fails for a uint64_t. Comparing end with the end of the text refuses a
        // partly read value such as "12x", and a value too large for T comes back in ec. With the
        // range 2..20, "21" parses but is refused by the bounds.
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec != std::errc() || end != text->data() + text->size() || value < low ||
            value > high) {
            _error = fmt::format("{}: \"{}\" is not a number in {}..{}", name, *text, low, high);
            return false;
        }
        out = value;
        return true;
    }
    // Same contract as Number: true with out untouched when the option is absent, false with the
    // error set when the value is unusable. strtod accepts more spellings, for example "1e3" or
    // leading spaces.
    bool Real(const std::string& name, double& out, double low, double high) {
        auto text = Option(name);
        if (!text) return true;
        char* end = nullptr;
        double value = std::strtod(text->c_str(), &end);
        // The empty text needs its own test, because strtod reads nothing from it and leaves end
        // on the terminator, which would pass as 0. The range test is written as a negation so
        // that NaN, for which both comparisons are false, is refused too.
        if (text->empty() || *end != '\0' || !(value >= low && value <= high)) {
            _error = fmt::format("{}: \"{}\" is not a number in {}..{}", name, *text, low, high);
            return false;
        }
        out = value;
        return true;
    }

private:
    std::vector<std::string> _positionals;
    // Only flags that were given have an entry, so Flag tests for presence and never looks at the
    // value.
    std::map<std::string, bool> _flags;
    std::map<std::string, std::string> _options;
    // Holds one message; a later failure in Number or Real replaces it.
    std::string _error;
};

// The steady clock does not jump when the system time is set, so the difference cannot come out
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prints what the report holds at the time of the call, so a caller with warnings of its own has
// to add them first, as Validate does for repeated boards.
void PrintReport(const LevelReport& report) {
    for (const std::string& w : report.warnings) std::printf("warning: %s\n", w.c_str());
    for (const std::string& f : report.failures) std::printf("FAIL: %s\n", f.c_str());
    // A solution not proved shortest is only an upper limit on the length, hence "or fewer".
    if (report.Ok())
        std::printf("ok: %s: winnable in %zu moves%s (%llu states)\n", report.file.c_str(),
                    report.solution.moves.size(), report.solution.shortest ? "" : " or fewer",
                    static_cast<unsigned long long>(report.solution.states));
}

// --- validate ------------------------------------------------------------------------------

int Validate(Arguments& args) {
    SolveLimits limits;
    // The type is spelled out because the bounds are int literals: T would otherwise be deduced
    // both as uint64_t and as int, and the call would not compile.
    if (!args.Number<uint64_t>("--max-states", limits.maxStates, 1, 1'000'000'000))
        return UsageError(args.Error());
    if (args.Positionals().empty())
        return UsageError("validate needs a level file or a pack folder");
    // Problems are collected rather than returned at once, so that one run reports on each target.
    // The two kinds stay apart because bad input outranks a failed level in the final status: one
    // file that does not load and one level that fails together give 2.
    bool badInput = false, failed = false;
    for (const std::string& target : args.Positionals()) {
        std::error_code ec;
        // The overload with an error_code does not throw. A path that cannot be examined counts as
        // no directory and goes on to the single-file branch, where Load gets to judge it.
        if (std::filesystem::is_directory(target, ec)) {
            auto pack = LevelDataFile::LoadPack(target);
            if (!pack) {
                std::printf("FAIL: %s\n", pack.Error().c_str());
                badInput = true;
                continue;
            }
            const LevelPack& p = pack.Value();
            // A pack can load with some records left out. That makes the exit status 2, but the
            // records that did load are still checked below.
            if (p.skippedRecords > 0) badInput = true;
            // The secondary list may be longer than the main one but not shorter: 58 secondary
            // records for 60 main levels fail the pack. The levels themselves are checked all the
            // same.
            if (p.secondaryLevelDatas.size() < p.levelDatas.size()) {
                std::printf("FAIL: %s: secondaryLevelDatas: %zu records for %zu main levels\n",
                            (p.folder / "pack.json").string().c_str(), p.secondaryLevelDatas.size(),
                            p.levelDatas.size());
                failed = true;
            }
            // Maps the canonical key of a board to the first file that had it. Both lists of the
            // pack share the map, so a secondary level can be matched with a main one; each pack
            // starts a new map, so boards are not compared between targets.
            std::map<std::string, std::string> seen;
            int ok = 0, total = 0;
            // levels and files run in parallel: files[i] has to name the record in levels[i]. The
            // first `forgiving` levels get an additional check, which writes into the same report.
            auto check = [&](const std::vector<LevelDataSo>& levels,
                             const std::vector<std::string>& files, size_t forgiving) {
                for (size_t i = 0; i < levels.size(); ++i) {
                    LevelReport report =
                        LevelValidator::Check(levels[i], (p.folder / files[i]).string(), limits);
                    if (i < forgiving) LevelValidator::CheckForgiving(levels[i], report);
                    auto [it, fresh] =
                        seen.emplace(LevelGenerator::CanonicalKey(
                                         LevelRecordBoard::ToBoard(levels[i].screwControllerData)),
                                     files[i]);
                    // emplace leaves an existing entry alone, so it->second is the first file with
                    // this board. If A, B and C are equal, B and C each get a warning and both
                    // name A.
                    if (!fresh)
                        report.warnings.push_back(fmt::format(
                            "{}: the same board as {} (up to colour names and screw order)",
                            report.file, it->second));
                    PrintReport(report);
                    ++total;
                    if (report.Ok())
                        ++ok;
                    else
                        failed = true;
                }
            };
            check(p.levelDatas, p.levelFiles, LevelGenerator::ForgivingLevels);
            // With 0 no index is below the limit, so the forgiving check is left out for the
            // secondary list.
            check(p.secondaryLevelDatas, p.secondaryLevelFiles, 0);
            // The total counts the levels that went through check; records that were not loaded
            // are outside it and have their own figure.
            std::printf("%s: %d of %d levels valid (%zu main, %zu secondary, %d not loaded)\n",
                        target.c_str(), ok, total, p.levelDatas.size(),
                        p.secondaryLevelDatas.size(), p.skippedRecords);
            continue;
        }
        auto level = LevelDataFile::Load(target);
        if (!level) {
            std::printf("FAIL: %s\n", level.Error().c_str());
            badInput = true;
            continue;
        }
        LevelReport report = LevelValidator::Check(level.Value(), target, limits);
        PrintReport(report);
        if (!report.Ok()) failed = true;
    }
    // Bad input is tested first, so it hides a failed level in the status; the FAIL lines still
    // show both.
    return badInput ? ExitBadInput : failed ? ExitFailed : ExitOk;
}

// --- solve ---------------------------------------------------------------------------------

int Solve(Arguments& args) {
    SolveLimits limits;
    if (!args.Number<uint64_t>("--max-states", limits.maxStates, 1, 1'000'000'000) ||
        !args.Real("--max-seconds", limits.maxSeconds, 0.0, 1e6))
        return UsageError(args.Error());
    // Passed on together with anyWin below, so LevelSolver::Solve sees both set when --shortest is
    // given.
    limits.shortest = args.Flag("--shortest");
    // Any win answers "winnable" soonest; --shortest proves the length.
    limits.anyWin = true;
    if (args.Positionals().size() != 1) return UsageError("solve needs exactly one level file");
    const std::string& file = args.Positionals()[0];
    auto level = LevelDataFile::Load(file);
    if (!level) {
        std::fprintf(stderr, "threadlock-levels: %s\n", level.Error().c_str());
        return ExitBadInput;
    }
    const LevelBoard board = LevelRecordBoard::ToBoard(level.Value().screwControllerData);
    // The clock starts after loading and board conversion, so the reported seconds are those of
    // the solver alone.
    const auto start = std::chrono::steady_clock::now();
    const SolveResult r = LevelSolver::Solve(board, limits);
    const double seconds = SecondsSince(start);

    if (args.Flag("--json")) {
        nlohmann::json out;
        // Three-valued on purpose: true, false, or null when the solver did not decide. A reader
        // that treats null as false would turn "unknown" into "not winnable".
        out["winnable"] = r.status == SolveStatus::Winnable      ? nlohmann::json(true)
                          : r.status == SolveStatus::NotWinnable ? nlohmann::json(false)
                                                                 : nlohmann::json(nullptr);
        // Made an array before the loop, so that a result without moves is written as [] and not
        // as null.
        out["moves"] = nlohmann::json::array();
        for (const LevelMove& m : r.moves)
            out["moves"].push_back({{"from", m.from}, {"to", m.to}, {"nuts", m.nuts}});
        out["states"] = r.states;
        out["seconds"] = seconds;
        out["shortest"] = r.shortest;
        // The key is left out when there is no note, so readers have to treat it as optional.
        if (!r.note.empty()) out["note"] = r.note;
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::printf("%s: %s", file.c_str(), SolveStatusName(r.status));
        if (r.status == SolveStatus::Winnable)
            std::printf(" in %zu moves%s", r.moves.size(),
                        r.shortest ? " (shortest)" : " (not proved shortest)");
        if (!r.note.empty()) std::printf(": %s", r.note.c_str());
        std::printf("\n%llu states, %.3f ms\n", static_cast<unsigned long long>(r.states),
                    seconds * 1000.0);
        // Moves are numbered from 1 for reading, while the screw numbers are printed just as the
        // solver gives them, the same as in the JSON.
        for (size_t i = 0; i < r.moves.size(); ++i)
            std::printf("%3zu. screw %d -> screw %d (%d nut%s)\n", i + 1, r.moves[i].from,
                        r.moves[i].to, r.moves[i].nuts, r.moves[i].nuts == 1 ? "" : "s");
    }
    // Shared by both output forms, so --json does not change the exit status.
    switch (r.status) {
        case SolveStatus::Winnable:
            return ExitOk;
        case SolveStatus::NotWinnable:
            return ExitFailed;
        case SolveStatus::Unknown:
            return ExitUnknown;
    }
    // Reached only if status holds none of the values above; an unrecognised result then counts as
    // undecided rather than as a win.
    return ExitUnknown;
}

// --- generate ------------------------------------------------------------------------------

std::string SizeText(const LevelSize& s) {
    return fmt::format("{} screws, {} colours, capacity {}, {} spare{}{}", s.screws, s.colors,
                       s.capacity, s.spares, s.spares == 1 ? "" : "s", s.spread ? ", spread" : "");
}

// Makes the main list, then the secondary list, with one generator, and saves each level as soon
// as it is made. The pack list is written last, from the names gathered on the way. The first
// failure ends the run, and level files saved before it stay on disk.
int GeneratePack(uint64_t seed, const std::filesystem::path& out, int mainCount,
                 int secondaryCount) {
    LevelGenerator generator(seed);
    std::vector<std::string> mainFiles, secondaryFiles;
    const auto start = std::chrono::steady_clock::now();
    // One list of the pack: what to make and how to name it. files points at a vector local to
    // GeneratePack, which is declared before the lists and so outlives them.
    struct ListPlan {
        std::vector<LevelPlanEntry> plan;
        const char* folder;
        const char* stem;
        std::vector<std::string>* files;
        // Added to the position in the plan to give the slot number passed to Generate. The wide
        // gap keeps the two lists from sharing one: the third main level has slot 2, the third
        // secondary level slot 1000002.
        uint64_t slotBase;
    };
    ListPlan lists[] = {
        {LevelGenerator::MainPlan(mainCount), "Main", "Level", &mainFiles, 0},
        {LevelGenerator::SecondaryPlan(secondaryCount), "Secondary", "SecondaryLevel",
         &secondaryFiles, 1'000'000},
    };
    for (ListPlan& list : lists) {
        for (size_t i = 0; i < list.plan.size(); ++i) {
            const LevelPlanEntry& entry = list.plan[i];
            std::string error;
            auto made = generator.Generate(entry, list.slotBase + i, &error);
            if (!made) {
                std::fprintf(stderr, "threadlock-levels: %s level %zu (%s): %s\n", list.folder, i,
                             SizeText(entry.size).c_str(), error.c_str());
                // A level that cannot be made is a failure (1); a file that cannot be written,
                // below, is reported as 2.
                return ExitFailed;
            }
            // Kept relative to the output folder because the same text goes into the pack list.
            // Index 7 of the main list gives "Main/Level_007.json". Generate allows a count of at
            // most 1000, whose last index, 999, still fits three digits.
            const std::string relative = fmt::format("{}/{}_{:03}.json", list.folder, list.stem, i);
            LevelDataSo level = LevelRecordBoard::ToRecord(*made);
            level.name = fmt::format("{}_{:03}", list.stem, i);
            auto saved = LevelDataFile::Save(level, out / relative);
            if (!saved) {
                std::fprintf(stderr, "threadlock-levels: %s\n", saved.Error().c_str());
                return ExitBadInput;
            }
            // Added only after the save succeeded and in plan order, so the pack list names
            // written files in the order of the plan.
            list.files->push_back(relative);
            std::printf("%-32s %-44s %3ds  %s, first moves: %zu of %d lose\n", relative.c_str(),
                        SizeText(entry.size).c_str(), level.levelDuration,
                        made->analysis.Describe().c_str(), made->opening.losing.size(),
                        made->opening.moves);
        }
    }
    // Comes after both loops, so the list is not written when some level could not be made or
    // saved.
    auto pack = LevelDataFile::SavePackList(out, mainFiles, secondaryFiles);
    if (!pack) {
        std::fprintf(stderr, "threadlock-levels: %s\n", pack.Error().c_str());
        return ExitBadInput;
    }
    std::printf("wrote %s: %zu main and %zu secondary levels in %.2f s\n",
                pack.Value().string().c_str(), mainFiles.size(), secondaryFiles.size(),
                SecondsSince(start));
    return ExitOk;
}

// Has two modes, chosen by --screws: with it, one level is written to the file --out; without it,
// a whole pack is written to the folder --out.
int Generate(Arguments& args) {
    uint64_t seed = 0;
    // Pack sizes used when --main or --secondary is absent, since Number leaves them as they are.
    int mainCount = 60, secondaryCount = 60;
    LevelSize size;
    double difficulty = 0.5;
    if (!args.Option("--seed")) return UsageError("generate needs --seed N");
    if (!args.Option("--out")) return UsageError("generate needs --out");
    // Checks each value alone and stops at the first bad one, in both modes. How the values of a
    // board size fit together is left to size.Problem() further down.
    if (!args.Number<uint64_t>("--seed", seed, 0, UINT64_MAX) ||
        !args.Number("--main", mainCount, 1, 1000) ||
        !args.Number("--secondary", secondaryCount, 0, 1000) ||
        !args.Number("--screws", size.screws, 2, 20) ||
        !args.Number("--colors", size.colors, 1, 6) ||
        !args.Number("--capacity", size.capacity, 1, 15) ||
        !args.Number("--spares", size.spares, 1, 19) ||
        !args.Real("--difficulty", difficulty, 0.0, 1.0))
        return UsageError(args.Error());
    if (!args.Positionals().empty())
        return UsageError("generate takes no file arguments; use --out");
    const std::filesystem::path out = *args.Option("--out");
    // Options that describe a single board are refused in pack mode instead of being ignored, so
    // that a forgotten --screws does not write a whole pack.
    if (!args.Option("--screws")) {
        if (args.Option("--colors") || args.Option("--capacity") || args.Option("--spares") ||
            args.Flag("--spread") || args.Option("--difficulty"))
            return UsageError("a board size (--colors, --capacity, ...) needs --screws");
        return GeneratePack(seed, out, mainCount, secondaryCount);
    }
    if (!args.Option("--colors")) return UsageError("generate --screws needs --colors");
    size.spread = args.Flag("--spread");
    // An empty text means that the size can be used. The test is needed although each number
    // passed its own range, because the numbers can still contradict one another.
    if (std::string problem = size.Problem(); !problem.empty()) return UsageError(problem);
    LevelGenerator generator(seed);
    std::string error;
    // A single level uses slot 0.
    auto made = generator.Generate(size, difficulty, 0, &error);
    if (!made) {
        std::fprintf(stderr, "threadlock-levels: %s\n", error.c_str());
        return ExitFailed;
    }
    LevelDataSo level = LevelRecordBoard::ToRecord(*made);
    // The record is named after the file without folder or extension: "packs/Tower.json" gives
    // "Tower".
    level.name = out.stem().string();
    auto saved = LevelDataFile::Save(level, out);
    if (!saved) {
        std::fprintf(stderr, "threadlock-levels: %s\n", saved.Error().c_str());
        return ExitBadInput;
    }
    std::printf("wrote %s: %s, %ds, %s, first moves: %zu of %d lose\n", out.string().c_str(),
                SizeText(size).c_str(), level.levelDuration, made->analysis.Describe().c_str(),
                made->opening.losing.size(), made->opening.moves);
    return ExitOk;
}

// --- stats and convert ---------------------------------------------------------------------

int WriteBack(const LevelDataSo& level, const std::filesystem::path& file) {
    auto saved = LevelDataFile::Save(level, file);
    if (!saved) {
        std::fprintf(stderr, "threadlock-levels: %s\n", saved.Error().c_str());
        return ExitBadInput;
    }
    std::printf("wrote %s\n", file.string().c_str());
    return ExitOk;
}

// Every main level of a pack analysed as the generator scores it, with its first moves
// judged; per level, per band, and (with --plot) the curve.
int PackStats(const std::string& folder, const std::optional<std::string>& plot) {
    auto pack = LevelDataFile::LoadPack(folder);
    if (!pack) {
        std::fprintf(stderr, "threadlock-levels: %s\n", pack.Error().c_str());
        return ExitBadInput;
    }
    const LevelPack& p = pack.Value();
    // Both vectors get one entry for each main level, in pack order, so index i means the same
    // level in points, openings and levelDatas. The band loop relies on this.
    std::vector<LevelCurvePoint> points;
    std::vector<OpeningMoves> openings;
    for (size_t i = 0; i < p.levelDatas.size(); ++i) {
        const LevelDataSo& level = p.levelDatas[i];
        const LevelBoard board = LevelRecordBoard::ToBoard(level.screwControllerData);
        LevelAnalysis a = LevelAnalyzer::Analyze(board, 60'000);
        // A negative count means that the analysis came back without a solution length. The solver
        // is then asked with its default limits, and the length of a win is used whether or not it
        // is proved shortest. The score has to be computed again because it was made without that
        // length; if the solver finds no win either, the count stays negative.
        if (a.shortestMoves < 0) {
            const SolveResult solved = LevelSolver::Solve(board);
            if (solved.status == SolveStatus::Winnable)
                a.shortestMoves = static_cast<int>(solved.moves.size());
            a.score = LevelAnalyzer::Score(a);
        }
        const OpeningMoves opening = LevelAnalyzer::JudgeOpening(board);
        // A set, so each colour counts once however many nuts have it: screws holding 1, 1, 2 and
        // 2, 3 give three colours.
        std::set<int32_t> colours;
        for (const LevelBoardScrew& screw : board.screws)
            colours.insert(screw.nuts.begin(), screw.nuts.end());
        points.push_back({a.score, static_cast<int>(board.screws.size()),
                          static_cast<int>(colours.size()), level.levelDuration,
                          opening.LosingShare(), opening.Forgiving()});
        openings.push_back(opening);
        // Moves that could not be judged are shown apart, because they are not among the losing
        // ones and the reader would otherwise take them for harmless.
        std::string undecided =
            opening.undecided ? fmt::format(", {} undecided", opening.undecided) : "";
        std::printf("%-28s %2zu screws %d colours  score %5.1f  first moves: %2zu of %2d lose%s\n",
                    p.levelFiles[i].c_str(), board.screws.size(), static_cast<int>(colours.size()),
                    a.score, opening.losing.size(), opening.moves, undecided.c_str());
    }
    // Each band is half open: from is in it, to is not. A band from 0 to 10 covers ten levels and
    // is printed as 0-9. The mean divides by to - from, so a band has to hold at least one level.
    for (auto [from, to] : LevelGenerator::Bands(points.size())) {
        double sum = 0, most = 0;
        int moves = 0, undecided = 0, levelsWithLoss = 0;
        size_t losing = 0;
        for (size_t i = from; i < to; ++i) {
            sum += points[i].score;
            most = std::max(most, points[i].score);
            moves += openings[i].moves;
            losing += openings[i].losing.size();
            undecided += openings[i].undecided;
            // The comparison adds 1 for a level with at least one losing first move and 0 for the
            // others.
            levelsWithLoss += !openings[i].losing.empty();
        }
        // The percentage is taken over the first moves of the whole band, not averaged by level:
        // 12 losing of 80 gives 15.0%. Undecided moves stay in the divisor, and the test on moves
        // avoids a division by zero when the band has none.
        std::printf(
            "levels %3zu-%3zu: mean score %5.1f, highest %5.1f; first moves that lose: %zu of %d "
            "(%.1f%%), on %d of %zu levels%s\n",
            from, to - 1, sum / static_cast<double>(to - from), most, losing, moves,
            moves ? 100.0 * static_cast<double>(losing) / moves : 0.0, levelsWithLoss, to - from,
            undecided ? fmt::format(", {} undecided", undecided).c_str() : "");
    }
    if (!plot) return ExitOk;
    const std::string title =
        fmt::format("{}: difficulty of {} main levels", folder, points.size());
    std::ofstream file(*plot, std::ios::binary);
    file << LevelCurvePlot::Svg(points, title);
    // One test covers opening, writing and flushing: a stream that failed to open stays failed, so
    // the flush reports that as well.
    if (!file.flush()) {
        std::fprintf(stderr, "threadlock-levels: --plot: cannot write %s\n", plot->c_str());
        return ExitBadInput;
    }
    std::printf("wrote %s\n", plot->c_str());
    return ExitOk;
}

int Stats(Arguments& args) {
    std::error_code ec;
    // The count is tested first because Positionals()[0] must not be read from an empty list. A
    // path that cannot be examined gives false, not an exception.
    const bool folder =
        args.Positionals().size() == 1 && std::filesystem::is_directory(args.Positionals()[0], ec);
    // --plot alone is enough to choose the pack form, even when the path is no folder; LoadPack
    // then decides whether it can be read. That is also why the number of positionals is tested
    // again inside.
    if (auto plot = args.Option("--plot"); plot || folder) {
        if (args.Positionals().size() != 1 || args.Flag("--write") || args.Option("--out"))
            return UsageError("stats PACKDIR [--plot FILE] takes one pack folder and nothing else");
        return PackStats(args.Positionals()[0], plot);
    }
    if (args.Positionals().size() != 1) return UsageError("stats needs exactly one level file");
    if (args.Flag("--write") && args.Option("--out"))
        return UsageError("stats takes --write or --out, not both");
    const std::string& file = args.Positionals()[0];
    auto level = LevelDataFile::Load(file);
    if (!level) {
        std::fprintf(stderr, "threadlock-levels: %s\n", level.Error().c_str());
        return ExitBadInput;
    }
    LevelDataSo& l = level.Value();
    // Recounts in the loaded copy only. The file on disk changes only through --write, and --out
    // sends the result to a path of its own.
    l.CalculateLevelData();
    std::printf(
        "blueCount %d\nredCount %d\nyellowCount %d\ngreenCount %d\npurpleCount %d\nbrownCount "
        "%d\ntotal %d\n",
        l.blueCount, l.redCount, l.yellowCount, l.greenCount, l.purpleCount, l.brownCount, l.total);
    if (args.Flag("--write")) return WriteBack(l, file);
    if (auto out = args.Option("--out")) return WriteBack(l, *out);
    return ExitOk;
}

int Convert(Arguments& args) {
    if (args.Positionals().size() != 1) return UsageError("convert needs exactly one level file");
    const bool toColors = args.Flag("--to-colors"), toLevels = args.Flag("--to-levels");
    // Equal covers both mistakes at once: neither direction given, or both.
    if (toColors == toLevels) return UsageError("convert needs one of --to-colors or --to-levels");
    const std::string& file = args.Positionals()[0];
    auto level = LevelDataFile::Load(file);
    if (!level) {
        std::fprintf(stderr, "threadlock-levels: %s\n", level.Error().c_str());
        return ExitBadInput;
    }
    if (toColors)
        level.Value().ConvertLevelDataToColorData();
    else
        level.Value().ConvertColorDataToLevelData();
    // Without --out the source file itself is replaced by the converted record.
    return WriteBack(level.Value(), args.Option("--out").value_or(file));
}

// --- capture -------------------------------------------------------------------------------

int Capture(Arguments& args) {
    if (args.Positionals().size() != 1) return UsageError("capture needs exactly one level file");
    const std::string& file = args.Positionals()[0];
    auto level = LevelDataFile::Load(file);
    if (!level) {
        std::fprintf(stderr, "threadlock-levels: %s\n", level.Error().c_str());
        return ExitBadInput;
    }
    std::string error;
    // The result is a separate record and the loaded level is kept, because the notes at the end
    // compare the two.
    auto captured = LevelCapture::Capture(level.Value(), GameAssets::DefaultAssetsDir(), error);
    if (!captured) {
        std::fprintf(stderr, "threadlock-levels: %s\n", error.c_str());
        return ExitBadInput;
    }
    // As in convert, leaving out --out replaces the input file.
    const std::filesystem::path out = args.Option("--out").value_or(file);
    auto saved = LevelDataFile::Save(*captured, out);
    if (!saved) {
        // A stack over 4 nuts cannot be stored once the capture has set every capacity to 4.
        std::fprintf(
            stderr,
            "threadlock-levels: %s: the capture sets every capacity to 4; nothing was written\n",
            saved.Error().c_str());
        // Returns 1 here, where the other commands answer a failed save with 2: the input loaded,
        // but its captured form could not be stored.
        return ExitFailed;
    }
    std::printf("wrote %s: %zu screws captured\n", saved.Value().string().c_str(),
                captured->screwControllerData.allScrewDataList.size());
    // Notes go to stderr, apart from the result line, and do not affect the exit status.
    for (const std::string& note : LevelCapture::Notes(level.Value(), *captured))
        std::fprintf(stderr, "note: %s: %s\n", out.string().c_str(), note.c_str());
    return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return UsageError("no command");
    const std::string_view command = argv[1];
    // Recognised only in place of the command; "solve --help" ends as an unknown option.
    if (command == "--help" || command == "help") {
        std::printf("%s", Usage);
        return ExitOk;
    }
    // What a command accepts and the function that runs it. Arguments parses by these lists, so a
    // command that asks for a name missing from its row always finds it absent.
    struct Command {
        std::string_view name;
        std::vector<std::string_view> flags, options;
        // Takes the arguments by non-const reference because Number and Real record their errors
        // in them.
        int (*run)(Arguments&);
    };
    const Command commands[] = {
        {"validate", {}, {"--max-states"}, Validate},
        {"solve", {"--json", "--shortest"}, {"--max-states", "--max-seconds"}, Solve},
        {"generate",
         {"--spread"},
         {"--seed", "--out", "--main", "--secondary", "--screws", "--colors", "--capacity",
          "--spares", "--difficulty"},
         Generate},
        {"stats", {"--write"}, {"--out", "--plot"}, Stats},
        {"convert", {"--to-colors", "--to-levels"}, {"--out"}, Convert},
        {"capture", {}, {"--out"}, Capture},
    };
    for (const Command& c : commands) {
        if (c.name != command) continue;
        // Index 2 skips the program name and the command itself.
        Arguments args(argc, argv, 2, c.flags, c.options);
        // Checked before the command runs, so a mistyped option stops everything before a file is
        // read or written.
        if (!args.Error().empty()) return UsageError(args.Error());
        return c.run(args);
    }
    return UsageError(fmt::format("unknown command \"{}\"", command));
}
