#pragma once
// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320): the checksum of the
// files the game writes or ships, so that a damaged one is caught before it is believed.
// Four bytes a step from four tables ("slicing by 4"): the files the game checks at start run
// to half a megabyte, which the one-table loop takes three times as long over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace crc32_detail {
using Tables = std::array<std::array<std::uint32_t, 256>, 4>;
constexpr Tables MakeTables() {
    Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t s = 1; s < 4; ++s)
        for (std::uint32_t i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}
inline constexpr Tables Table = MakeTables();
}  // namespace crc32_detail

inline std::uint32_t Crc32(std::string_view bytes) {
    const auto& t = crc32_detail::Table;
    std::uint32_t c = 0xFFFFFFFFu;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    for (; n >= 4; n -= 4, p += 4) {
        c ^= static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
             static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        c = t[3][c & 0xFF] ^ t[2][(c >> 8) & 0xFF] ^ t[1][(c >> 16) & 0xFF] ^ t[0][c >> 24];
    }
    for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
