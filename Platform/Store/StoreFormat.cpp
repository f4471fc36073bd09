/*
 * Turns a store's entries into the bytes of its file and back, keeping no state between calls.
 * Encode builds the body first, since the header carries its size and checksum. Decode works in
 * the opposite order: header, size and checksum must all agree before a single entry is parsed,
 * and a failure at any step leaves no entries. NewerVersion looks at the version number alone, so
 * it can be asked about bytes that Decode would reject.
 */
#include "Platform/Store/StoreFormat.h"

#include <charconv>
#include <system_error>

#include "Platform/Core/Crc32.h"

namespace {

// The trailing space is part of the match, so what follows it begins at the version number.
constexpr std::string_view Magic = "threadlock-store ";
// Must name the same number as Version(): ParseHeader compares this text, NewerVersion compares
// that number.
constexpr std::string_view VersionText = "1";

// Fills the buffer from the last digit back, four bits at a time, so leading zeros are kept: 0x1a
// gives "0000001a". ParseHeader relies on the fixed width of eight.
std::string Hex8(std::uint32_t v) {
    char buf[8];
    for (int i = 7; i >= 0; --i) {
        buf[i] = "0123456789abcdef"[v & 0xF];
        v >>= 4;
    }
    return std::string(buf, 8);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escaping tabs and newlines leaves the raw characters free to separate fields and lines, which is
// what lets Decode and ParseEntry split without looking inside keys.
void AppendEscapedKey(std::string& out, std::string_view key) {
    // Unsigned matters: as a signed char, a UTF-8 byte of 0x80 or above would be negative, pass
    // the c < 0x20 test and be escaped.
    for (unsigned char c : key) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += "0123456789abcdef"[c >> 4];
                    out += "0123456789abcdef"[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

// Undoes AppendEscapedKey. On failure key may hold the part decoded so far, so callers must drop
// it.
bool UnescapeKey(std::string_view text, std::string& key, std::string& error) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            key += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            error = "the key ends in a lone backslash";
            return false;
        }
        char e = text[++i];
        switch (e) {
            case '\\':
                key += '\\';
                break;
            case 't':
                key += '\t';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            case 'x': {
                // Each digit's position is checked before it is read, so an escape cut off by the
                // end of the key counts as a bad digit. For "\x1f", hi is 1 and lo is 15, giving
                // byte 31.
                int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    error = "the key has a \\x escape without two hex digits";
                    return false;
                }
                key += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                error = std::string("the key has an unknown escape '\\") + e + "'";
                return false;
        }
    }
    return true;
}

// Parses a whole field as T; false when it is empty, has extra characters or is out of range.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use and still reports success, so "12x" is
    // refused only by the ptr == end test.
    return ec == std::errc() && ptr == end;
}

// The line must already be known to start with Magic, as Decode checks; substr would throw on a
// shorter one.
bool ParseHeader(std::string_view line, std::size_t& bodyBytes, std::uint32_t& crc,
                 std::string& error) {
    std::string_view rest = line.substr(Magic.size());
    std::size_t space = rest.find(' ');
    std::string_view version = rest.substr(0, space);
    if (version != VersionText) {
        error = "format version '" + std::string(version) +
                "' is not supported (this build reads version " + std::string(VersionText) + ")";
        return false;
    }
    // Set ahead for all the plain "return false" exits below, and cleared once the whole line has
    // passed.
    error = "the header line is malformed";
    if (space == std::string_view::npos) return false;
    rest = rest.substr(space + 1);
    if (!rest.starts_with("bytes=")) return false;
    rest.remove_prefix(6);
    space = rest.find(' ');
    if (space == std::string_view::npos || !ParseWhole(rest.substr(0, space), bodyBytes))
        return false;
    rest = rest.substr(space + 1);
    // Six characters for "crc32=" and exactly eight digits, so crc below can't overflow its 32
    // bits and nothing may trail the checksum.
    if (!rest.starts_with("crc32=") || rest.size() != 6 + 8) return false;
    rest.remove_prefix(6);
    crc = 0;
    for (char c : rest) {
        int d = HexDigit(c);
        if (d < 0) return false;
        crc = crc * 16 + static_cast<std::uint32_t>(d);
    }
    error.clear();
    return true;
}

bool ParseEntry(std::string_view line, StoreEntries& entries, std::string& error) {
    std::size_t tab1 = line.find('\t');
    // A missing first tab carries npos into tab2, so one test covers both; a third tab is refused
    // as well.
    std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
        error = "expected a key, a type and a value separated by tabs";
        return false;
    }
    std::string key;
    if (!UnescapeKey(line.substr(0, tab1), key, error)) return false;
    std::string_view type = line.substr(tab1 + 1, tab2 - tab1 - 1);
    std::string_view text = line.substr(tab2 + 1);
    StoreValue value;
    if (type == "i") {
        std::int32_t v;
        if (!ParseWhole(text, v)) {
            error = "'" + std::string(text) + "' is not a 32-bit integer";
            return false;
        }
        value = v;
    } else if (type == "f") {
        float v;
        if (!ParseWhole(text, v)) {
            error = "'" + std::string(text) + "' is not a 32-bit float";
            return false;
        }
        value = v;
    } else {
        error = "unknown type '" + std::string(type) + "' (expected i or f)";
        return false;
    }
    // emplace leaves an existing key alone and reports it. The comparison is on unescaped keys, so
    // "A" and "\x41" count as the same key.
    if (!entries.emplace(std::move(key), value).second) {
        error = "the key appears a second time";
        return false;
    }
    return true;
}

}  // namespace

std::uint64_t StoreFormat::Version() {
    return 1;
}

std::optional<std::uint64_t> StoreFormat::NewerVersion(std::string_view bytes) {
    if (!bytes.starts_with(Magic)) return std::nullopt;
    std::string_view rest = bytes.substr(Magic.size());
    // With neither a space nor a newline, find_first_of gives npos and the rest of the bytes is
    // taken, so a file that ends right after its version number is still recognised.
    const std::string_view digits = rest.substr(0, rest.find_first_of(" \n"));
    std::uint64_t version = 0;
    // Digits alone: "2x" or "-1" is damage, not a version. One too long to hold is later still.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Only digits are left here, so the parse can fail only by overflow.
    if (!ParseWhole(digits, version)) version = UINT64_MAX;
    if (version <= Version()) return std::nullopt;
    return version;
}

std::uint32_t StoreFormat::Crc32(std::string_view bytes) {
    // The leading :: picks the free function; without it the call would find this member and
    // recurse.
    return ::Crc32(bytes);
}

std::string StoreFormat::Encode(const StoreEntries& entries) {
    std::string body;
    char buf[64];
    for (const auto& [key, value] : entries) {
        AppendEscapedKey(body, key);
        std::to_chars_result r;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            body += "\ti\t";
            // The result's error code needs no check: an int takes at most 11 characters and a
            // shortest-form float fits easily in 64.
            r = std::to_chars(buf, buf + sizeof buf, *i);
        } else {
            body += "\tf\t";
            r = std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
        }
        body.append(buf, r.ptr);
        body += '\n';
    }
    std::string out;
    // The 64 spare bytes cover the header, which is 61 bytes even with a 20-digit size. An empty
    // store still gets its header, with bytes=0.
    out.reserve(body.size() + 64);
    out += Magic;
    out += VersionText;
    out += " bytes=" + std::to_string(body.size()) + " crc32=" + Hex8(Crc32(body)) + "\n";
    out += body;
    return out;
}

bool StoreFormat::Decode(std::string_view bytes, StoreEntries& entries, std::string& error) {
    entries.clear();
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    std::size_t newline = bytes.find('\n');
    std::string_view header = bytes.substr(0, newline);
    if (!header.starts_with(Magic)) {
        // Tells a short file from a foreign one: "threadl" with no newline is a beginning of Magic
        // and so cut short, while "hello" is not a store at all.
        error = Magic.starts_with(header) && newline == std::string_view::npos
                    ? "the header line is cut short"
                    : "it does not start with a store header";
        return false;
    }
    if (newline == std::string_view::npos) {
        error = "the header line is cut short";
        return false;
    }
    std::size_t bodyBytes = 0;
    std::uint32_t crc = 0;
    if (!ParseHeader(header, bodyBytes, crc, error)) return false;
    std::string_view body = bytes.substr(newline + 1);
    if (body.size() < bodyBytes) {
        error = "truncated: the header promises " + std::to_string(bodyBytes) +
                " bytes of entries, the file holds " + std::to_string(body.size());
        return false;
    }
    if (body.size() > bodyBytes) {
        error = "the file holds " + std::to_string(body.size()) +
                " bytes of entries where the header promises " + std::to_string(bodyBytes);
        return false;
    }
    // Sizes match by now, so this finds bytes changed in place. The header is outside the
    // checksum.
    std::uint32_t actual = Crc32(body);
    if (actual != crc) {
        error =
            "bad checksum: the header says " + Hex8(crc) + ", the entries hash to " + Hex8(actual);
        return false;
    }
    int lineNumber = 1;
    while (!body.empty()) {
        ++lineNumber;
        std::size_t end = body.find('\n');
        if (end == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": the last line has no newline";
            // Entries from earlier lines are already in the map and must not outlive a failure.
            entries.clear();
            return false;
        }
        if (!ParseEntry(body.substr(0, end), entries, error)) {
            error = "line " + std::to_string(lineNumber) + ": " + error;
            entries.clear();
            return false;
        }
        body.remove_prefix(end + 1);
    }
    error.clear();
    return true;
}
