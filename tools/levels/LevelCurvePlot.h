#pragma once
// The difficulty curve of a level list as a picture (SVG), for a designer to take in at a
// glance: the score of each level (from the level analysis) as a line over the list, below it
// the share of its first moves that lose the level, and in a band below those the board's
// screw and colour counts and its time limit.

#include <string>
#include <vector>

struct LevelCurvePoint {
    double score = 0;
    int screws = 0;
    int colours = 0;
    int seconds = 0;
    // Share of the first moves that lose the level, 0..1.
    double losingShare = 0;
    // Every first move is proved to keep a win (the leading run of such levels is marked).
    bool forgiving = false;
};

class LevelCurvePlot {
public:
    // A whole SVG document, `title` above the curve.
    static std::string Svg(const std::vector<LevelCurvePoint>& levels, const std::string& title);
};
