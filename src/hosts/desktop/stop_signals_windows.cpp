#include "hosts/desktop/stop_signals.h"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace driftbox::platform {

namespace {

// Unwinding takes a few milliseconds; the whole stop must take under 100.
constexpr DWORD kLastResortMilliseconds = 50;
// The exit codes a POSIX shell gives the signals they stand for, so that
// scripts read the same on every desktop.
int exit_code_for(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return 130;  // SIGINT
        case CTRL_BREAK_EVENT:
            return 131;  // SIGQUIT
        case CTRL_CLOSE_EVENT:
            return 129;  // SIGHUP
        default:
            return 143;  // SIGTERM: a logoff or shutdown
    }
}

std::atomic<int> g_code{0};
std::mutex g_wakeup_mutex;
void (*g_wakeup)() = nullptr;

// The system calls this on a thread of its own. The game's thread unwinds and
// ends the process; if it cannot (a stuck call to the window system), the
// process ends here a short while later, as a POSIX build's timer ends it.
BOOL WINAPI note_stop(DWORD event) {
    const int code = exit_code_for(event);
    int none = 0;
    if (!g_code.compare_exchange_strong(none, code)) return TRUE;
    {
        const std::lock_guard lock(g_wakeup_mutex);
        if (g_wakeup != nullptr) g_wakeup();
    }
    Sleep(kLastResortMilliseconds);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    return TRUE;
}

}  // namespace

void catch_stop_signals() {
    SetConsoleCtrlHandler(&note_stop, TRUE);
}

int stop_signal_exit_code() {
    return g_code.load();
}

void set_stop_wakeup(void (*wake)()) {
    const std::lock_guard lock(g_wakeup_mutex);
    g_wakeup = wake;
}

}  // namespace driftbox::platform
