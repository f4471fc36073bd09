#pragma once
// The store's file: a header line, then one line per key, in key order.
//
//   threadlock-store 1 bytes=<n> crc32=<8 lower-case hex digits>
//   <key>\t<i|f>\t<value>
//   ...
//
// `bytes` and `crc32` (the zlib/PNG CRC-32) cover everything after the header line, so a
// truncated, cut-short or scribbled-on file is caught before any of its entries is believed.
// Every line, the last one too, ends in a newline. Keys escape backslash as \\, tab as \t,
// newline as \n, carriage return as \r and other bytes below 0x20 and 0x7f as \xHH; any other
// byte (UTF-8 included) is written as it is. Ints are decimal. Floats are the shortest decimal
// that reads back as the same float ("-0", "0.1", "16777216", "inf"), so every float round-trips
// bit for bit, except that a NaN comes back as the plain quiet NaN of its sign.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// One stored value: a key holds either an int or a float.
using StoreValue = std::variant<std::int32_t, float>;
// The whole contents of a store, sorted by key (which is also the order of the file).
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

class StoreFormat {
public:
    // The whole file for these entries.
    static std::string Encode(const StoreEntries& entries);
    // Reads a whole file into entries. On failure returns false, leaves entries empty and puts
    // in error what is wrong, worded to follow "is damaged: " (e.g. "line 3: unknown type 'q'").
    static bool Decode(std::string_view bytes, StoreEntries& entries, std::string& error);
    // The format version a file's header names when it is a later one than this build reads
    // (the file starts "threadlock-store <n>" with n past this build's). Such a file is not
    // damaged, only beyond this build: nothing else of it can be judged, its checksum included.
    static std::optional<std::uint64_t> NewerVersion(std::string_view bytes);
    // The version this build writes and reads.
    static std::uint64_t Version();
    // CRC-32 as zlib computes it (reflected polynomial 0xEDB88320).
    static std::uint32_t Crc32(std::string_view bytes);
};
