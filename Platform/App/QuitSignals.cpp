/*
 * Turns four termination signals into a number that ordinary code polls: one shared handler stores
 * it in a single static, and Received reads it back.
 */
#include "Platform/App/QuitSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t g_received = 0;

extern "C" void OnQuitSignal(int signal) {
    if (g_received == 0) g_received = signal;
}

void Catch(int signal, int flags) {
    struct sigaction was {};
    // With a null new action sigaction only queries, so an ignored signal is found before its
    // disposition is touched.
    if (::sigaction(signal, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) return;
    struct sigaction now {};
    now.sa_handler = &OnQuitSignal;
    sigemptyset(&now.sa_mask);
    // Restarted, so that no read or write of the game's fails for having been interrupted.
    now.sa_flags = SA_RESTART | flags;
    ::sigaction(signal, &now, nullptr);
}
}  // namespace

void QuitSignals::Install() {
    // SA_RESETHAND puts the default action back as the handler is entered, so the same signal sent
    // again kills the process.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) Catch(signal, SA_RESETHAND);
    Catch(SIGPIPE, 0);
}

int QuitSignals::Received() {
    return g_received;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGPIPE:
            return "SIGPIPE";
        default:
            return "a signal";
    }
}
