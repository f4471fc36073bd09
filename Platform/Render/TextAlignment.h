#pragma once
// Where a text sits in its rectangle: one of three rows times one of three columns (the
// column is the value modulo 3: left, centre, right).

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
