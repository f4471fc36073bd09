/*
 * Turns the per-level figures into one SVG string by appending elements in paint order, so what is
 * appended later lies on top. Svg first finds the largest values in the list, rounds the score and
 * count maxima up to a whole number of grid steps, and builds small mapping functions from them.
 * The grid, axis labels, curves and trends all go through those mappings, which keeps them aligned
 * across three stacked panels with one shared horizontal axis. It keeps no state between calls,
 * and an empty list still gives a picture with grid and legend but no curve points.
 */
#include "tools/levels/LevelCurvePlot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace {

constexpr double Width = 1200, Left = 70, Right = 70, Top = 75;
// Heights of the three panels from top to bottom, BandGap apart; with Top they put the share panel
// at 415 and the count band at 565, in a picture 765 high.
constexpr double CurveHeight = 300, BandGap = 40, ShareHeight = 110, BandHeight = 150;

// Works on the source characters one by one, so the ampersands it writes are not escaped again.
// Quotes pass through unchanged, so the result suits element text but not an attribute value.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A step at least `raw` long from 1, 2, 5 times a power of ten.
double NiceStep(double raw) {
    // The floor of 1e-9 keeps log10 away from zero and negative input. For raw = 7.4 the power is
    // 1, and 1, 2 and 5 are too short, so the step is 10.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Reached only if rounding in log10 or pow leaves even ten times the power just below raw.
    return 10 * power;
}

}  // namespace

std::string LevelCurvePlot::Svg(const std::vector<LevelCurvePoint>& levels,
                                const std::string& title) {
    const double plotWidth = Width - Left - Right;
    const double shareTop = Top + CurveHeight + BandGap;
    const double bandTop = shareTop + ShareHeight + BandGap;
    const double height = bandTop + BandHeight + 50;
    const size_t n = levels.size();
    // With one level or none, n - 1 would be zero or wrap around, so everything sits at the left
    // edge.
    const auto x = [&](size_t i) {
        return Left +
               (n <= 1 ? 0.0 : plotWidth * static_cast<double>(i) / static_cast<double>(n - 1));
    };

    // Starting at 1 keeps the divisions below from dividing by zero when the list is empty or all
    // zero.
    double maxScore = 1, maxCount = 1, maxSeconds = 1;
    for (const LevelCurvePoint& p : levels) {
        maxScore = std::max(maxScore, p.score);
        // Screws and colours share one scale, so their two lines can be compared directly.
        maxCount = std::max(maxCount, static_cast<double>(std::max(p.screws, p.colours)));
        maxSeconds = std::max(maxSeconds, static_cast<double>(p.seconds));
    }
    const double scoreStep = NiceStep(maxScore / 5), countStep = NiceStep(maxCount / 4);
    // A top score of 37 gives a step of 10 and an axis up to 40, so the highest grid line is the
    // panel's top edge.
    maxScore = std::ceil(maxScore / scoreStep) * scoreStep;
    maxCount = std::ceil(maxCount / countStep) * countStep;
    // SVG's y grows downward, hence 1 - v / max: zero lands on the panel's bottom edge and the
    // maximum on its top.
    const auto yScore = [&](double v) { return Top + CurveHeight * (1 - v / maxScore); };
    const auto yCount = [&](double v) { return bandTop + BandHeight * (1 - v / maxCount); };
    const auto ySeconds = [&](double v) { return bandTop + BandHeight * (1 - v / maxSeconds); };
    const auto yShare = [&](double v) { return shareTop + ShareHeight * (1 - v); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\" "
        "font-family=\"sans-serif\" font-size=\"13\">\n<rect width=\"100%\" height=\"100%\" "
        "fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"18\" font-weight=\"bold\">{3}</text>\n",
        Width, height, Left, Escape(title));
    // Grid and axes.
    for (double v = 0; v <= maxScore + 1e-9; v += scoreStep)
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e4e4e4\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5:g}</text>\n",
            Left, yScore(v), Width - Right, Left - 8, yScore(v) + 4, v);
    // Repeated adding can drift slightly above the maximum; the 1e-9 slack keeps the top line from
    // being dropped.
    for (double v = 0; v <= maxCount + 1e-9; v += countStep)
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#eeeeee\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5:g}</text>\n",
            Left, yCount(v), Width - Right, Left - 8, yCount(v) + 4, v);
    for (double v = 0; v <= 1 + 1e-9; v += 0.25)
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#eeeeee\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5:g}%</text>\n",
            Left, yShare(v), Width - Right, Left - 8, yShare(v) + 4, 100 * v);
    svg += fmt::format(
        "<text x=\"{0}\" y=\"{1:.1f}\" font-weight=\"bold\">first moves that lose the level"
        "</text>\n",
        Left + 6, shareTop - 8);
    // Counts from level 0 and stops at the first level without the flag; later flagged levels are
    // not shaded. A run of 8 is labelled 0-7, and a run of one is skipped because its rectangle
    // would have no width.
    size_t forgiving = 0;
    while (forgiving < n && levels[forgiving].forgiving) ++forgiving;
    if (forgiving > 1)
        svg += fmt::format(
            "<rect x=\"{0}\" y=\"{1:.1f}\" width=\"{2:.1f}\" height=\"{3}\" fill=\"#dff0d8\"/>"
            "<text x=\"{0}\" y=\"{4:.1f}\" font-size=\"12\">levels 0-{5}: no first move loses"
            "</text>\n",
            Left, shareTop, x(forgiving - 1) - Left, ShareHeight, yShare(0) + 16, forgiving - 1);
    // The time scale is not rounded to a step, so only its two ends are labelled, on the right.
    svg += fmt::format(
        "<text x=\"{0}\" y=\"{1:.1f}\" text-anchor=\"start\">{2:g} s</text>"
        "<text x=\"{0}\" y=\"{3:.1f}\" text-anchor=\"start\">0 s</text>\n",
        Width - Right + 6, ySeconds(maxSeconds) + 4, maxSeconds, ySeconds(0) + 4);
    // Aims at about ten labels: 300 levels give raw 30, a step of 50 and labels 0 to 250.
    const double levelStep = NiceStep(static_cast<double>(std::max<size_t>(n, 2)) / 10);
    for (double i = 0; n > 0 && i < static_cast<double>(n); i += levelStep)
        svg +=
            fmt::format("<text x=\"{0:.1f}\" y=\"{1:.1f}\" text-anchor=\"middle\">{2:g}</text>\n",
                        x(static_cast<size_t>(i)), bandTop + BandHeight + 18, i);
    svg += fmt::format("<text x=\"{0:.1f}\" y=\"{1:.1f}\" text-anchor=\"middle\">level</text>\n",
                       Left + plotWidth / 2, bandTop + BandHeight + 38);
    svg += fmt::format(
        "<text x=\"14\" y=\"{0:.1f}\" transform=\"rotate(-90 14 {0:.1f})\" text-anchor=\"middle\">"
        "difficulty score</text>\n",
        Top + CurveHeight / 2);

    // One polyline per series.
    const auto line = [&](auto y, const char* colour, double strokeWidth) {
        std::string points;
        for (size_t i = 0; i < n; ++i) points += fmt::format("{:.1f},{:.1f} ", x(i), y(levels[i]));
        return fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" points=\"{}\"/>\n", colour,
            strokeWidth, points);
    };
    svg += line([&](const LevelCurvePoint& p) { return ySeconds(p.seconds); }, "#b9c7d6", 1);
    svg += line([&](const LevelCurvePoint& p) { return yCount(p.colours); }, "#d9822b", 1.5);
    svg += line([&](const LevelCurvePoint& p) { return yCount(p.screws); }, "#2b7bb9", 1.5);
    svg += line([&](const LevelCurvePoint& p) { return yScore(p.score); }, "#c0392b", 1.2);
    // The trends: the mean over the twenty levels around each one.
    const auto trend = [&](auto value, auto y, const char* colour) {
        // The average is taken on raw values and only then mapped to a height.
        std::string points;
        for (size_t i = 0; i < n; ++i) {
            // The window is ten levels before, the level itself and nine after. It shrinks at the
            // ends, so dividing by to - from keeps the mean right: level 0 of a long list averages
            // levels 0 to 9. The window always holds level i, so the divisor is at least 1.
            const size_t from = i < 10 ? 0 : i - 10, to = std::min(n, i + 10);
            double sum = 0;
            for (size_t k = from; k < to; ++k) sum += value(levels[k]);
            points += fmt::format("{:.1f},{:.1f} ", x(i), y(sum / static_cast<double>(to - from)));
        }
        return fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\" points=\"{}\"/>\n", colour,
            points);
    };
    svg += trend([](const LevelCurvePoint& p) { return p.score; }, yScore, "#222222");
    svg += line([&](const LevelCurvePoint& p) { return yShare(p.losingShare); }, "#8e6cc0", 1);
    svg += trend([](const LevelCurvePoint& p) { return p.losingShare; }, yShare, "#222222");

    // Legend.
    const struct {
        const char* colour;
        const char* text;
    } legend[] = {{"#c0392b", "score of each level"},
                  {"#222222", "mean of 20 levels"},
                  {"#8e6cc0", "share of first moves that lose"},
                  {"#2b7bb9", "screws"},
                  {"#d9822b", "colours"},
                  {"#b9c7d6", "time limit (right)"}};
    double lx = Left;
    for (const auto& l : legend) {
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"50\" x2=\"{1:.1f}\" y2=\"50\" stroke=\"{2}\" "
            "stroke-width=\"3\"/>"
            "<text x=\"{3:.1f}\" y=\"54\">{4}</text>\n",
            lx, lx + 22, l.colour, lx + 28, l.text);
        // Text width is estimated at 7.2 per character; the 40 covers the 28 before the text and a
        // gap of 12. "screws" advances by 83.2.
        lx += 40 + 7.2 * static_cast<double>(std::string(l.text).size());
    }
    svg += "</svg>\n";
    return svg;
}
