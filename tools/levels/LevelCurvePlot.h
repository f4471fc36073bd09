#pragma once
// The difficulty curve of a level list as a picture (SVG), for a designer to take in at a
// glance: the score of each level (from the level analysis) as a line over the list, with
// the board's screw and colour counts and its time limit in a band below.

#include <string>
#include <vector>

struct LevelCurvePoint {
    double score = 0;
    int screws = 0;
    int colours = 0;
    int seconds = 0;
};

class LevelCurvePlot {
public:
    // A whole SVG document, `title` above the curve.
    static std::string Svg(const std::vector<LevelCurvePoint>& levels, const std::string& title);
};
