#pragma once
// Whether this build can start threads. A browser page built without -pthread has none (and
// needs no cross-origin-isolation headers from its server), so the store's and the analytics'
// writers and the simulated SDKs' worker do their work on the main thread there, in the same
// order and with the same all-or-nothing writes as their threads would.

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif

// Starts a thread for `what` ("the store's writer"). When the system has none to give, the
// std::system_error says which could not be started, for the program to stop with that
// message rather than abort.
template <class Function>
std::thread StartThread(const char* what, Function&& function) {
    try {
        return std::thread(std::forward<Function>(function));
    } catch (const std::system_error& e) {
        throw std::system_error(e.code(), std::string("can't start a thread for ") + what);
    }
}
