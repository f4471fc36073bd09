// The few C++20 library pieces the engine uses that the browser toolchain's libc++ (clang 14)
// does not have yet: std::bit_cast, std::make_unique_for_overwrite, std::jthread (joining on
// destruction; the page has no threads, so none is ever started) and to_chars / from_chars of
// floating-point numbers. Only the web build includes this (cmake/Web.cmake).
#pragma once

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

class jthread {
public:
    jthread() noexcept = default;
    template <class F, class... Args>
    explicit jthread(F&& f, Args&&... args)
        : _thread(std::forward<F>(f), std::forward<Args>(args)...) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (_thread.joinable()) _thread.join();
        _thread = std::move(other._thread);
        return *this;
    }
    ~jthread() {
        if (_thread.joinable()) _thread.join();
    }
    bool joinable() const noexcept { return _thread.joinable(); }
    void join() { _thread.join(); }

private:
    thread _thread;
};

namespace tl_web_detail {
// Shortest text that reads back as the same value, as std::to_chars gives it (fmt's "{}" is
// the same algorithm and the same layout).
template <class F>
to_chars_result ToChars(char* first, char* last, F value) {
    const auto size = static_cast<size_t>(last - first);
    const auto r = fmt::format_to_n(first, size, "{}", value);
    if (r.size > size) return {last, errc::value_too_large};
    return {first + r.size, errc{}};
}
// from_chars's grammar: no leading space, no '+', no hexadecimal without being asked.
template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value) {
    const string text(first, last);
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' ||
        text.find_first_of("xX") != string::npos)
        return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    if constexpr (is_same_v<F, float>) {
        // Read as a float directly, so that a value halfway between floats rounds once.
        value = strtof(text.c_str(), nullptr);
    } else {
        value = parsed;
    }
    return {stop, errc{}};
}
}  // namespace tl_web_detail

inline to_chars_result to_chars(char* first, char* last, float value) {
    return tl_web_detail::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tl_web_detail::ToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tl_web_detail::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tl_web_detail::FromChars(first, last, value);
}
}  // namespace std
