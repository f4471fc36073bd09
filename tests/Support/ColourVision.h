/*
 * Simulates how a drawn colour appears to a viewer and measures how far apart two colours look.
 * Seen decodes a colour to linear light, mixes its channels by the viewer's matrix and encodes it
 * again, so its result can go straight into DeltaE, which compares two colours through Lab.
 */
#pragma once
// How a colour looks to a full protanope, deuteranope or tritanope (Machado, Oliveira and
// Fernandes 2009, severity 1, applied to linear light), and the CIE 1976 difference of two
// colours (L*a*b*, D65). Colours are the game's 0..1 values as drawn (sRGB).

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Platform/Core/Math.h"

// The order matters: Seen turns the value into a matrix index.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Vision AllVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                        Vision::Tritanopia};

inline std::string_view Name(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal vision";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "";
}

inline double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double ToSrgb(double c) {
    // The matrices can leave the range: pure green under protanopia gives red 1.052583, held to 1
    // here.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

inline glm::vec3 Seen(Vision v, glm::vec3 srgb) {
    // Each row sums to 1 within rounding, so greys stay grey.
    static constexpr double M[3][3][3] = {
        {{0.152286, 1.052583, -0.204868},
         {0.114503, 0.786281, 0.099216},
         {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968},
         {0.280085, 0.672501, 0.047413},
         {-0.011820, 0.042940, 0.968881}},
        {{1.255528, -0.076749, -0.178779},
         {-0.078411, 0.930809, 0.147602},
         {0.004733, 0.691367, 0.303900}},
    };
    if (v == Vision::Normal) return srgb;
    // Normal has no matrix, so Protanopia (1) takes M[0].
    const auto& m = M[static_cast<int>(v) - 1];
    const double l[3] = {ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(ToSrgb(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]));
    return out;
}

inline glm::dvec3 Lab(glm::vec3 srgb) {
    const double r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
    // Dividing by the white point brings white to about 1 on each axis, hence a* and b* near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight piece takes over near zero; black gives 16/116 on each axis, so L* is 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
inline double DeltaE(glm::vec3 a, glm::vec3 b) {
    return glm::length(Lab(a) - Lab(b));
}
