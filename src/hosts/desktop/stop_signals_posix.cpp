#include "hosts/desktop/stop_signals.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace driftbox::platform {

namespace {

// Unwinding takes a few milliseconds; the whole stop must take under 100.
constexpr long kLastResortNanoseconds = 50'000'000;
constexpr std::size_t kWatcherStack = 64 * 1024;

// Lock-free atomics may be used in a signal handler; sig_atomic_t alone does
// not reach the other threads.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

sem_t g_signalled;
timer_t g_last_resort;
bool g_have_timer = false;

std::mutex g_wakeup_mutex;
void (*g_wakeup)() = nullptr;

// Only async-signal-safe calls from here to the watcher.
void end_now(int) {
    _exit(128 + g_signal.load());
}

void note_stop(int signal) {
    int none = 0;
    if (!g_signal.compare_exchange_strong(none, signal)) return;
    if (g_have_timer) {
        itimerspec bound{};
        bound.it_value.tv_nsec = kLastResortNanoseconds;
        timer_settime(g_last_resort, 0, &bound, nullptr);
    } else {
        alarm(1);
    }
    sem_post(&g_signalled);
}

void* watch_for_stop(void*) {
    while (sem_wait(&g_signalled) != 0 && errno == EINTR) {
    }
    const std::lock_guard lock(g_wakeup_mutex);
    if (g_wakeup != nullptr) g_wakeup();
    return nullptr;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a sleep that the signal interrupts returns to the game.
    sigaction(signal, &action, nullptr);
}

bool ignored(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Every signal blocked, so that the stop signals land on the game's thread and
// interrupt its sleeps.
void start_watcher() {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kWatcherStack);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watcher;
    pthread_create(&watcher, &attributes, &watch_for_stop, nullptr);
    pthread_attr_destroy(&attributes);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void catch_stop_signals() {
    sem_init(&g_signalled, 0, 0);
    sigevent expiry{};
    expiry.sigev_notify = SIGEV_SIGNAL;
    expiry.sigev_signo = SIGALRM;
    g_have_timer = timer_create(CLOCK_MONOTONIC, &expiry, &g_last_resort) == 0;
    install(SIGALRM, &end_now);
    // SIGHUP: the terminal the program was started from closed.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        if (!ignored(signal)) install(signal, &note_stop);
    }
}

int stop_signal_exit_code() {
    const int signal = g_signal.load();
    return signal == 0 ? 0 : 128 + signal;
}

// The watcher starts with the first wakeup, not before: SDL's start-up forks
// (D-Bus), which takes a process with a second thread some milliseconds
// longer. A signal that came before it is seen at once.
void set_stop_wakeup(void (*wake)()) {
    static bool watching = false;
    const std::lock_guard lock(g_wakeup_mutex);
    g_wakeup = wake;
    if (wake != nullptr && !watching) {
        watching = true;
        start_watcher();
    }
}

}  // namespace driftbox::platform
