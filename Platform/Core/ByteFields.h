#pragma once
// The fields of the binary files the build makes (a baked font atlas, a pack of records),
// little-endian, 4 bytes each: written in order into a string, and read back in order, each
// only where the bytes still hold it, so that a file cut short or claiming more than it holds
// is found out before it is believed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ByteWriter {
public:
    template <class T>
    void Put(T value) {
        static_assert(sizeof(T) == 4);
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((bits >> (8 * k)) & 0xff));
    }
    void Count(size_t n) { Put(static_cast<uint32_t>(n)); }
    // A string after its length.
    void Text(std::string_view text) {
        Count(text.size());
        bytes += text;
    }

    std::string bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : _bytes(bytes) {}

    template <class T>
    bool Take(T& value) {
        static_assert(sizeof(T) == 4);
        if (Left() < 4) return false;
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits |= static_cast<uint32_t>(static_cast<unsigned char>(_bytes[_at + k])) << (8 * k);
        std::memcpy(&value, &bits, 4);
        _at += 4;
        return true;
    }
    // A count of items of at least `each` bytes, that the rest of the bytes can hold.
    bool Count(size_t& n, size_t each) {
        uint32_t value = 0;
        if (!Take(value) || value > Left() / each) return false;
        n = value;
        return true;
    }
    // A string after its length.
    bool Text(std::string& text) {
        size_t n = 0;
        if (!Count(n, 1)) return false;
        text.assign(_bytes.substr(_at, n));
        _at += n;
        return true;
    }
    bool Skip(size_t n) {
        if (Left() < n) return false;
        _at += n;
        return true;
    }
    size_t Left() const { return _bytes.size() - _at; }
    std::string_view Rest() const { return _bytes.substr(_at); }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    std::string_view _bytes;
    size_t _at = 0;
};
