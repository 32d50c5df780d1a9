/*
 * Turns two termination signals into one flag that ordinary code polls and can clear.
 */
#include "Platform/QuitSignals.hpp"

#include <csignal>

namespace Vellum::Platform {

namespace {
volatile std::sig_atomic_t g_signalled = 0;

// A handler can interrupt code at almost any point, so it does no more than store to a volatile
// sig_atomic_t.
void noteQuitSignal(int) { g_signalled = 1; }
}  // namespace

void installQuitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitSignalled() { return g_signalled != 0; }

void clearQuitSignal() { g_signalled = 0; }

}  // namespace Vellum::Platform
