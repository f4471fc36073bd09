#pragma once
// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320): the checksum of the
// files the game writes or ships, so that a damaged one is caught before it is believed.

#include <array>
#include <cstdint>
#include <string_view>

namespace crc32_detail {
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr auto Table = MakeTable();
}  // namespace crc32_detail

inline std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = crc32_detail::Table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
