#pragma once
// The six nut colours. A nut's colour is its integer level everywhere at run time; the
// names exist for the level files and the editing tool. A value outside 0..5 is legal in
// the colour lists (the conversions carry it across unchanged) but has no name.

#include <cstdint>
#include <string_view>

enum class NutColors : int32_t {
    Blue = 0,
    Red = 1,
    Purple = 2,
    Yellow = 3,
    Brown = 4,
    Green = 5,
};

// Number of named colours; named levels are 0..NutColorCount-1.
inline constexpr int32_t NutColorCount = 6;

// The name of a colour ("Blue"...), or an empty view for a value with no name.
constexpr std::string_view NutColorName(NutColors color) {
    switch (color) {
        case NutColors::Blue:
            return "Blue";
        case NutColors::Red:
            return "Red";
        case NutColors::Purple:
            return "Purple";
        case NutColors::Yellow:
            return "Yellow";
        case NutColors::Brown:
            return "Brown";
        case NutColors::Green:
            return "Green";
    }
    return {};
}
