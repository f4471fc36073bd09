#pragma once
// Whether this build can start threads. A browser page built without -pthread has none (and
// needs no cross-origin-isolation headers from its server), so the store's and the analytics'
// writers and the simulated SDKs' worker do their work on the main thread there, in the same
// order and with the same all-or-nothing writes as their threads would.

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HasThreads = false;
#else
inline constexpr bool HasThreads = true;
#endif
